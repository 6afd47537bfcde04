// Where the tool's outputs land when the shell, links, pipes and odd files
// are involved: each case a short shell script run in a folder of its own,
// with the tool as $T, compared by what the script prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

struct PlaceCase {
    const char* name;
    std::string script;
    std::string printed;  // standard output and error together
};

std::string runScript(const ScratchFolder& folder, const std::string& script) {
    const std::string command = "cd '" + folder.path().string() + "' && T='" + VOLUTRIX_RENDER_PATH + "' && { " +
                                script + "; } 2>&1";
    std::string printed;
    std::FILE* pipe = ::popen(("bash -c \"$(cat <<'SCRIPT'\n" + command + "\nSCRIPT\n)\"").c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) printed += buffer;
    ::pclose(pipe);
    return printed;
}

class OutputPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OutputPlaces, LandWhereTheyAreSent) {
    const ScratchFolder folder;
    EXPECT_EQ(runScript(folder, GetParam().script), GetParam().printed) << GetParam().script;
}

std::vector<PlaceCase> standardOutputCases() {
    std::vector<PlaceCase> cases;
    // Appending where the shell opened standard output to append, through
    // every name it has; the file is the one the shell opened.
    const struct {
        const char* name;
        const char* path;
    } names[] = {{"Dash", "-"},
                 {"DevStdout", "/dev/stdout"},
                 {"DevFd1", "/dev/fd/1"},
                 {"ProcSelfFd1", "/proc/self/fd/1"},
                 {"ALinkToDevStdout", "to-stdout"}};
    for (const auto& n : names) {
        cases.push_back({n.name,
                         std::string("ln -s /dev/stdout to-stdout; echo old > log; ino=$(stat -c %i log); "
                                     "$T --keys 2 --csv ") +
                             n.path +
                             " >> log; echo status $?; head -n 1 log; grep -c '^mean,' log; "
                             "test $(stat -c %i log) = $ino && echo same file",
                         "status 0\nold\n1\nsame file\n"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StandardOutput, OutputPlaces, ::testing::ValuesIn(standardOutputCases()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    StreamsAndFiles, OutputPlaces,
    ::testing::Values(
        PlaceCase{"APipe", "$T --keys 2 --csv /dev/stdout | grep -c '^mean,'", "1\n"},
        PlaceCase{"ALinkToAPipe", "mkfifo p; ln -s p l; (grep -c '^mean,' < p &); $T --keys 2 --csv l; wait; "
                                  "sleep 0.2; test -p p && test -L l && echo still a pipe and a link",
                  "1\nstill a pipe and a link\n"},
        PlaceCase{"ALinkToADevice", "ln -s /dev/null l; $T --keys 2 --csv l; echo status $?; test -L l && "
                                    "test -c /dev/null && echo still a link to a device",
                  "status 0\nstill a link to a device\n"},
        PlaceCase{"TheParamsAndAFileOnTheSameRedirection", "$T --keys 2 --params --csv /dev/stdout > out; echo status $?",
                  "volutrix-render: --csv and --params both write to standard output\nstatus 2\n"},
        // The OBJ and its MTL are one output: the MTL stays as it was
        // when the OBJ cannot be written.
        PlaceCase{"TheMaterialsWaitForTheirMesh",
                  "echo OLD > x.mtl; mkdir x.obj; $T --keys 2 --obj x.obj --mtl; echo status $?; cat x.mtl; ls -A",
                  "volutrix-render: could not write the mesh to x.obj: Is a directory\nstatus 1\nOLD\nx.mtl\nx.obj\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Two outputs into one place, whatever names lead there, and an output over
// the input, are refused before anything is drawn or written.
INSTANTIATE_TEST_SUITE_P(
    Clashes, OutputPlaces,
    ::testing::Values(
        PlaceCase{"ALinkedFolderBeforeTheFilesExist",
                  "mkdir real; ln -s real link; $T --png link/a.png --csv real/a.png; echo status $?; ls -A real",
                  "volutrix-render: --png and --csv both write to 'real/a.png'\nstatus 2\n"},
        PlaceCase{"AFolderReachedBackThroughALink",
                  "mkdir -p real/inner; ln -s real/inner link; $T --png link/../a.png --csv real/a.png; echo status $?",
                  "volutrix-render: --png and --csv both write to 'real/a.png'\nstatus 2\n"},
        PlaceCase{"ADanglingLinkToASecondOutput", "ln -s b.png a.png; $T --png a.png --csv b.png; echo status $?; ls -A",
                  "volutrix-render: --png and --csv both write to 'b.png'\nstatus 2\na.png\n"},
        PlaceCase{"AHardLink", "echo x > a.csv; ln a.csv b.csv; $T --csv a.csv --obj b.csv; echo status $?",
                  "volutrix-render: --csv and --obj both write to 'b.csv'\nstatus 2\n"},
        PlaceCase{"TheInputAsAnOutput",
                  "$T --keys 2 --save-curve X.volutrix; cp X.volutrix before; $T --curve X.volutrix --png "
                  "./X.volutrix; echo status $?; cmp -s X.volutrix before && echo input kept",
                  "volutrix-render: --png would write over 'X.volutrix', the curve file --curve reads\nstatus 2\n"
                  "input kept\n"},
        PlaceCase{"StandardOutputByTwoNames", "$T --csv - --png /dev/stdout; echo status $?",
                  "volutrix-render: --png and --csv both write to standard output\nstatus 2\n"},
        PlaceCase{"StandardOutputAndTheFileItIs", "$T --csv /dev/fd/1 --obj out > out; echo status $?",
                  "volutrix-render: --csv and --obj both write to 'out'\nstatus 2\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A writer stopped by its CPU limit (ulimit -t) in the middle of a long
// animation ends as the limit ends it (SIGXCPU at the soft limit, SIGKILL
// at the hard one), and leaves nothing in the folder: its temporary has no
// name.
INSTANTIATE_TEST_SUITE_P(
    Limits, OutputPlaces,
    ::testing::Values(
        PlaceCase{"TheSoftCpuTimeLimit",
                  "{ bash -c 'ulimit -S -t 1; exec \"$0\" --client 640x480 --frames 10000 --gif a.gif' \"$T\"; } "
                  "2>/dev/null; echo status $?; ls -A",
                  "status 152\n"},
        PlaceCase{"TheHardCpuTimeLimit",
                  "{ bash -c 'ulimit -t 1; exec \"$0\" --client 640x480 --frames 10000 --gif a.gif' \"$T\"; } "
                  "2>/dev/null; echo status $?; ls -A",
                  "status 137\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A curve file that is no regular file is refused at once, never waited on.
INSTANTIATE_TEST_SUITE_P(
    CurveInputs, OutputPlaces,
    ::testing::Values(
        PlaceCase{"AFifoIsNotWaitedOn", "mkfifo f.volutrix; timeout 20 $T --curve f.volutrix --params; echo status $?",
                  "volutrix-render: The curve file f.volutrix is not a regular file.\nstatus 2\n"},
        PlaceCase{"AFolder", "mkdir d.volutrix; $T --curve d.volutrix --params; echo status $?",
                  "volutrix-render: The curve file d.volutrix is not a regular file.\nstatus 2\n"},
        PlaceCase{"ANameThatIsNoText",
                  "printf '{\"version\": 1.0, \"curve\": {\"family\": \"helix\"}, \"numbers\": {\"steps\": 100.0}}' "
                  "> $'bad\\xff.volutrix'; $T --curve $'bad\\xff.volutrix' --params | cut -c 1-22",
                  "Number of Steps = 100,\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// States the tool accepts but a mesh cannot hold are refused naming the
// coordinate; a curve whose view cannot be drawn is still saved, and opens.
INSTANTIATE_TEST_SUITE_P(
    UnwritableStates, OutputPlaces,
    ::testing::Values(
        PlaceCase{"AWidthBeyondAFloat", "$T --width 1e300 --glb g.glb --stl g.stl; echo status $?; ls -A",
                  "volutrix-render: cannot export the mesh: sample 0's point's top has x = 3.5355339059327379e+299, "
                  "beyond a 32-bit float\nvolutrix-render: cannot export the mesh: sample 0's edge has "
                  "x = -4.0824829046386312e+299, beyond a 32-bit float\nstatus 1\n"},
        PlaceCase{"AStepSizeThatCannotBeDrawn",
                  "$T --step-size 1e200 --png p.png --save-curve k.volutrix; echo status $?; grep -c distance "
                  "k.volutrix; $T --curve k.volutrix --params > /dev/null; echo reopened $?",
                  "status 0\n0\nreopened 0\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace vx::test
