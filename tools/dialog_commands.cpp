/*
 * Keeps one table of the menu commands that open a dialog, each with the options that replace it.
 * The lookup and the filter both rest on that table, so a new row gives a command its hint and
 * drops it from the filtered list at once.
 */
#include "tools/dialog_commands.h"

#include "resources/command_ids.h"

namespace vx {

namespace {

// The text is a phrase, not a sentence: --command's refusal puts it after "use ".
struct DialogCommand {
    uint16 command;
    const char* options;
};

// Without a window there is no dialog to open; these options take what the
// dialog would have asked for.
constexpr DialogCommand dialogCommands[] = {
    {cmd::customCurve, "--kappa, --tau and --param"},
    {cmd::setValues, "--steps, --width, --step-size, --kappa-mult and --tau-mult"},
    {cmd::openCurve, "--curve"},
    {cmd::saveCurveAs, "--save-curve"},
    {cmd::savePicture, "--png"},
    {cmd::copyPicture, "--png -"},
    {cmd::saveAnimation, "--gif, --mp4 or --webm with --frames and --fps"},
    {cmd::exportMesh, "--obj (with --mtl), --stl or --glb"},
    {cmd::showCurveNumbers, "--numbers"},
    {cmd::studyFrame, "--at with --numbers, --plot and --show"},
    {cmd::showFrameArrows, "--at S --show frame"},
    {cmd::showOsculatingCircle, "--at S --show circle"},
    {cmd::showOsculatingPlane, "--at S --show plane"},
    {cmd::showIndicatrices, "--profile (the tangent, normal and binormal at each sample)"},
};

}  // namespace

const char* optionsInsteadOfDialog(uint16 command) {
    for (const DialogCommand& dialog : dialogCommands) {
        if (dialog.command == command) return dialog.options;
    }
    // Null says no more than that the table lacks the identifier; it does not show that the menu
    // has such a command.
    return nullptr;
}

std::vector<MenuCommand> commandsWithoutDialogs(const std::vector<MenuCommand>& commands) {
    std::vector<MenuCommand> kept;
    // Kept commands stay in the order they came in, so menu order survives.
    for (const MenuCommand& command : commands) {
        if (optionsInsteadOfDialog(command.id) == nullptr) kept.push_back(command);
    }
    return kept;
}

}  // namespace vx
