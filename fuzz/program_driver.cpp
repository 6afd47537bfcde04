#include "fuzz/program_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/custom_curve.h"
#include "app/entry_point.h"
#include "app/exact_values.h"
#include "app/message_loop.h"
#include "curve/curve_params.h"
#include "curve/compiled_function.h"
#include "curve/custom_family.h"
#include "app/curve_state.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/allocation_gate.h"
#include "platform/c_numbers.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "resources/vol_menu.h"
#include "tools/command_names.h"

namespace vx::fuzz {

namespace {

// --- what the bytes mean ------------------------------------------------------

struct Size2 {
    int16 width;
    int16 height;
};

// Small screens keep the canvas cheap; the common desktop one is there too.
constexpr Size2 screens[8] = {{320, 240}, {160, 120}, {640, 480}, {64, 64},
                              {320, 240}, {1920, 1080}, {200, 100}, {100, 200}};
// Picked by the top two bits of the display byte. The uneven pairs give the two axes different
// densities.
constexpr Size2 densities[4] = {{96, 96}, {144, 96}, {96, 120}, {1, 300}};

// Every command of the menu, in menu order, as its resource lists them (the
// items added after the classic ones too); a byte past them picks an
// identifier at random.
const std::vector<uint16>& menuIds() {
    static const std::vector<uint16> ids = [] {
        std::vector<uint16> out;
        for (const auto& command : menuCommands(volMenuResource())) out.push_back(command.id);
        return out;
    }();
    return ids;
}

// The high nibble of an event's first byte.
enum EventKind : uint8 {
    MenuCommand = 0,   // + 1 byte: item, a command of menuIds (past them: + 2 bytes, any identifier)
    MenuCommand2 = 1,  // the same, to make commands as common as keys
    TypedKey = 2,      // + 1 byte: the character, typed as a key press
    TypedKey2 = 3,
    KeyBurst = 4,      // low nibble + 1 presses; + 1 byte: the character
    CharMessage = 5,   // + 2 bytes: any 16-bit character code
    HorizontalScroll = 6,  // low nibble: scroll code (9..15 unknown); + 2 bytes: thumb
    VerticalScroll = 7,
    MouseButton = 8,   // low bit: right; (low nibble >> 1) + 1 presses; + 2 bytes: x, y
    Resize = 9,        // + 2 bytes: width, height (see sizeFrom)
    Paint = 10,        // the whole client area invalidated and painted
    Idle = 11,         // low nibble + 1 idle cycles
    Idle2 = 12,
    FailNext = 13,     // low nibble % 5: the next allocation of that site fails
    CloseWindow = 14,  // the system menu's Close
    MouseBurst = 15,   // bit 3: right; ((low & 7) + 1) * 16 presses
};

// A client dimension: the edge cases by name, anything else up to the screen.
int16 sizeFrom(uint8 b, int16 screenDim) {
    // The default scales 8 to 255 onto the screen: on a 320 pixel width, 128 gives 40960 / 255 =
    // 160 and 255 gives 320. The product is formed as an int, so it does not overflow before the
    // division brings it back into 16 bits.
    switch (b) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 3: return screenDim;
        case 4: return static_cast<int16>(screenDim + 1);
        case 5: return static_cast<int16>(screenDim * 2);
        case 6: return 17;
        case 7: return 3;
        default: return static_cast<int16>((b * screenDim) / 255);
    }
}

// What Custom Curve... and Set Values... read as their fields: mutations
// of working expressions, and raw bytes.
constexpr const char* seedExpressions[] = {
    "1",          "sin(s)",      "5/(1+s)",          "s",           "sin(s)*10",       "cos(s)*0.6",
    "a*sin(b*s)", "c",           "s > 1 ? ln(s) : -s", "exp(-s^2/2)", "1/(s-a)",         "sqrt(b-s)",
    "min(s,a)+max(b,c)", "tan(s)^3", "s<a ? b : s<2*a ? -b : c", "sinh(s)*cosh(-s)/abs(a)",
};
constexpr int seedExpressionCount = sizeof(seedExpressions) / sizeof(seedExpressions[0]);

// Values a parameter or a typed number takes besides k / 64: the edges.
constexpr double edgeValues[] = {0.0, -0.0, 1e9, -1e9, 1e-6, 1e300, -1e300, 4.9e-324};
constexpr int edgeValueCount = sizeof(edgeValues) / sizeof(edgeValues[0]);

class ByteReader {
public:
    // Only the pointer is kept, so the bytes must outlive the reader.
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    // Past the end it yields zeros, so an event cut short by the end of the input still decodes,
    // with zeros for its missing bytes.
    uint8 next() { return at_ < size_ ? data_[at_++] : 0; }
    // The low byte comes first: 0x34 followed by 0x12 reads as 0x1234.
    uint16 next16() {
        const uint16 low = next();
        return static_cast<uint16>(low | (next() << 8));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// --- the allocation gate --------------------------------------------------------
// The gate takes no context, so its state is the driver's own.

constexpr int siteCount = 5;

struct GateState {
    // Both arrays are indexed by the numeric value of AllocationSite, which must stay below
    // siteCount. A raised armed entry refuses one request and is then lowered.
    bool armed[siteCount] = {};
    int requests[siteCount] = {};
    bool surfaceRefused = false;  // the last window surface asked for was refused
};
GateState gate;

// The answer is read before the site is disarmed, so arming costs exactly one request, however
// much later it comes. Refused requests are counted as well. surfaceRefused follows the latest
// surface request, so a later success clears it.
bool driverGate(AllocationSite site) {
    const int i = static_cast<int>(site);
    ++gate.requests[i];
    const bool allowed = !gate.armed[i];
    gate.armed[i] = false;
    if (site == AllocationSite::WindowSurface) gate.surfaceRefused = !allowed;
    return allowed;
}

// --- misuse of the drawing layer ---------------------------------------------------

std::string misuseSeen;
// Only the first misuse is kept. A null text is stored as a word of its own, because an empty
// misuseSeen means that none was seen.
void recordMisuse(const char* what) {
    if (misuseSeen.empty()) misuseSeen = what != nullptr ? what : "misuse";
}

// Set from the set-up byte before the program starts and constant for the rest of the run, so the
// same input replays with the same time.
std::int64_t calendarSeconds = 0;
std::int64_t fixedCalendar() { return calendarSeconds; }

// The colour that each window pixel must still have after a failed creation; checkNothingDrawn
// compares against it.
constexpr ColorRef background = rgb(0, 255, 0);
constexpr int showNormal = 1;
const char instanceToken = 0;

// --- one run ---------------------------------------------------------------------

class Session {
public:
    // Everything that start-up may call or read is put in place here, before run starts the
    // program. The former drawing-layer handler is fetched before it is replaced, so that the
    // destructor can put it back. The message box observer captures this, which ties the hooks to
    // this one object.
    explicit Session(DriveReport& report) : report_(report) {
        resetWindowServices();
        installWindowBackend(&backend_);
        gate = GateState{};
        setAllocationGate(driverGate);
        misuseSeen.clear();
        previousGdiHandler_ = gdiMisuseHandler();
        setGdiMisuseHandler(recordMisuse);
        setWindowMisuseHandler(recordMisuse);
        resetGdiMisuses();
        resetWindowMisuses();
        initializeShellGlobals();
        restoreCurveStartValues();
        setCalendarClock(fixedCalendar);
        backend_.setMessageBoxObserver([this](const HeadlessBackend::MessageBoxRecord& box) { onBox(box); });
    }

    ~Session() {
        if (window_ != nullptr && isWindow(window_)) destroyWindow(window_);
        shellRibbon.release();
        resetWindowServices();
        installWindowBackend(nullptr);
        setAllocationGate(nullptr);
        setCalendarClock(nullptr);
        setWindowMisuseHandler(nullptr);
        setGdiMisuseHandler(previousGdiHandler_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void run(ByteReader& in) {
        // Catches what an earlier run in the same process left behind, which would otherwise spoil
        // the counts taken as this run's baseline.
        check(gdiCounts().liveContexts == 0 && gdiCounts().liveObjects == 0,
              "drawing objects alive before start-up");
        // An empty input still starts a program: two zero bytes mean a 320 by 240 screen, a 160 by
        // 120 client area, 96 by 96 density and no failing allocation.
        const uint8 display = in.next();
        const uint8 setup = in.next();
        startUp(display, setup);
        while (!ended_ && report_.broken.empty() && !in.done() && report_.events < maxEvents) {
            ++report_.events;
            applyEvent(in);
            // Skipped once the program has ended, because the checks expect a live window and a
            // canvas that matches the counts.
            if (!ended_) checkInvariants();
        }
        if (report_.broken.empty()) closeProgram();
        if (report_.broken.empty()) checkEnd();
    }

private:
    // --- start-up and the end -------------------------------------------------------

    void startUp(uint8 display, uint8 setup) {
        // Three fields share the display byte: bits 0-2 the screen, 3-5 the client area, 6-7 the
        // density. For 0x4b they are 3, 1 and 1: a 64 by 64 screen, a client area that fills it,
        // and a density of 144 by 96.
        screen_ = screens[display & 7];
        const Size2 clients[8] = {
            {static_cast<int16>(screen_.width / 2), static_cast<int16>(screen_.height / 2)},
            screen_,
            {0, 0},
            {1, 1},
            {1, screen_.height},
            {screen_.width, 1},
            {100, 100},
            {static_cast<int16>(screen_.width - 17), static_cast<int16>(screen_.height - 59)},
        };
        const Size2 client = clients[(display >> 3) & 7];
        const Size2 dpi = densities[display >> 6];
        backend_.setScreenSize(screen_.width, screen_.height);
        backend_.setClientSize(client.width, client.height);
        backend_.setDpi(dpi.width, dpi.height);

        // The low three bits fail one allocation during start-up: 1 to 5 arm sites 0 to 4, while
        // 0, 6 and 7 arm none. The upper five bits move the clock. A set-up byte of 0x0a arms site
        // 1 and adds 7919 seconds.
        const int failing = setup & 7;
        if (failing >= 1 && failing <= siteCount) gate.armed[failing - 1] = true;
        calendarSeconds = 852076800 + static_cast<std::int64_t>(setup >> 3) * 7919;

        window_ = startProgram(&instanceToken, nullptr, showNormal);
        if (!check(window_ != nullptr, "start-up made no window")) return;
        // Raised only after startProgram has returned, so onBox can tell a failure during creation
        // from a later one.
        creationDone_ = true;

        if (appState.canvas == nullptr) {
            // A canvas that could not be made: reported, and the loop ends at
            // its first poll, before any idle cycle and with nothing drawn.
            check(failureBoxes_ == 1, "a missing canvas was not reported once");
            check(gate.requests[static_cast<int>(AllocationSite::WindowBitmapObject)] == 1,
                  "creation asked for the canvas object other than once");
            // Starts at -1 so that a quit which never wrote a status does not pass for status 0.
            int code = -1;
            check(handleNextMessage(code) == LoopStep::Quit, "the loop went on after a failed creation");
            check(code == 0, "a failed creation did not end with status 0");
            report_.exitCode = code;
            // Keeps run from applying events, checking invariants or choosing File Exit; checkEnd
            // still follows.
            ended_ = true;
            report_.endedByInput = true;
            checkNothingDrawn();
            check(gate.requests[static_cast<int>(AllocationSite::RibbonArray)] == 0,
                  "a ribbon was built after a failed creation");
            return;
        }
        check(failureBoxes_ == 0, "a failure was reported with the canvas in place");
        // The canvas's own contexts and objects become the baseline: between events the live
        // counts must equal these as long as the canvas exists.
        const GdiCounts counts = gdiCounts();
        canvasContexts_ = counts.liveContexts;
        canvasObjects_ = counts.liveObjects;
        check(canvasContexts_ >= 1 && canvasObjects_ >= 1, "the canvas holds no context or no object");
        checkInvariants();
    }

    void closeProgram() {
        if (ended_ || window_ == nullptr) return;
        // File Exit through the real loop; a loop that does not end is stopped
        // and reported.
        int polls = 0;
        // The hook refers to the local polls, so it has to be removed before this method returns.
        // On the ten thousandth poll it posts a quit, which brings runMessageLoop back and lets
        // the check below report the hang.
        backend_.setPumpHook([&polls](int) {
            if (++polls == 10000) postQuitMessage(99);
        });
        HeadlessBackend::chooseMenuItem(window_, cmd::exitProgram);
        report_.exitCode = runMessageLoop(window_);
        backend_.setPumpHook(nullptr);
        ended_ = true;
        if (!check(polls < 10000, "File Exit did not end the message loop")) return;
        check(report_.exitCode == 0, "File Exit did not end with status 0");
        check(!isWindow(window_), "the window outlived File Exit");
    }

    // Only reads, so the second call is harmless when drain or idle has already made one and run
    // makes its own.
    void checkEnd() {
        check(appState.canvas == nullptr, "the canvas outlived the program");
        const GdiCounts counts = gdiCounts();
        check(counts.liveContexts == 0, "device contexts left after the end");
        check(counts.liveObjects == 0, "drawing objects left after the end");
        check(windowServiceCounts().liveWindowDCs == 0, "window contexts left after the end");
        check(misuseSeen.empty(), "misuse of the drawing layer");
    }

    // --- events ----------------------------------------------------------------------

    void applyEvent(ByteReader& in) {
        const uint8 op = in.next();
        const uint8 low = op & 15;
        switch (static_cast<EventKind>(op >> 4)) {
            case MenuCommand:
            case MenuCommand2: {
                const uint8 item = in.next();
                const std::vector<uint16>& ids = menuIds();
                const uint16 id = item < ids.size() ? ids[item] : in.next16();
                // The dialogs' commands: the next bytes are what is typed into them.
                if (id == cmd::customCurve) {
                    typeCustomCurve(in);
                    break;
                }
                if (id == cmd::setValues) {
                    typeExactValues(in);
                    break;
                }
                HeadlessBackend::chooseMenuItem(window_, id);
                drain();
                break;
            }
            case TypedKey:
            case TypedKey2:
                HeadlessBackend::pressKey(window_, static_cast<char>(in.next()));
                drain();
                break;
            case KeyBurst: {
                const char c = static_cast<char>(in.next());
                for (int i = 0; i <= low; ++i) HeadlessBackend::pressKey(window_, c);
                drain();
                break;
            }
            case CharMessage:
                postMessage(window_, Msg::Char, in.next16(), 0);
                drain();
                break;
            case HorizontalScroll:
            case VerticalScroll: {
                const ScrollBar bar = (op >> 4) == HorizontalScroll ? ScrollBar::Horizontal : ScrollBar::Vertical;
                HeadlessBackend::scroll(window_, bar, static_cast<ScrollCode>(low), static_cast<int16>(in.next16()));
                drain();
                break;
            }
            case MouseButton: {
                const Msg button = (low & 1) != 0 ? Msg::RButtonDown : Msg::LButtonDown;
                const int16 x = in.next();
                const int16 y = in.next();
                for (int i = 0; i <= (low >> 1); ++i) HeadlessBackend::click(window_, button, x, y);
                drain();
                break;
            }
            case Resize: {
                const int16 w = sizeFrom(in.next(), screen_.width);
                const int16 h = sizeFrom(in.next(), screen_.height);
                if (!afford(static_cast<double>(w) * h)) break;
                backend_.resizeClient(window_, w, h);
                drain();
                break;
            }
            case Paint:
                if (!afford(clientPixels())) break;
                invalidateWindow(window_);
                drain();
                break;
            case Idle:
            case Idle2:
                for (int i = 0; i <= low && !ended_ && report_.broken.empty(); ++i) idle();
                break;
            case FailNext:
                gate.armed[low % siteCount] = true;
                break;
            case CloseWindow:
                postMessage(window_, Msg::Close, 0, 0);
                drain();
                break;
            case MouseBurst: {
                const Msg button = (low & 8) != 0 ? Msg::RButtonDown : Msg::LButtonDown;
                const int presses = ((low & 7) + 1) * 16;
                for (int i = 0; i < presses; ++i) HeadlessBackend::click(window_, button, 0, 0);
                drain();
                break;
            }
        }
    }

    // --- the dialogs' fields ------------------------------------------------------------

    // One byte of mode. Its two high bits set: a long text, (low nibble) + 1
    // raw bytes repeated to a length of the next two bytes modulo the
    // longest expression plus 64, so the limit is reached and passed. Only
    // the high bit set: that many (low 5 bits) raw bytes. Clear: a working
    // expression (low nibble) with up to 7 edits (bits 4-6), each a
    // position and a byte: below 32 deletes there, else inserts it.
    static std::string expressionFrom(ByteReader& in) {
        const uint8 mode = in.next();
        std::string text;
        if ((mode & 0xc0) == 0xc0) {
            return repeatedText(in, (mode & 15) + 1, RepeatTo::Expression);
        }
        if ((mode & 0x80) != 0) {
            for (int i = 0; i < (mode & 31); ++i) text.push_back(static_cast<char>(in.next()));
            return text;
        }
        text = seedExpressions[(mode & 15) % seedExpressionCount];
        for (int e = 0; e < ((mode >> 4) & 7); ++e) {
            const std::size_t at = in.next() % (text.size() + 1);
            const uint8 c = in.next();
            if (c < 32) {
                if (at < text.size()) text.erase(at, 1);
            } else {
                text.insert(at, 1, static_cast<char>(c));
            }
        }
        return text;
    }

    // `pieceLength` raw bytes, then the length they are repeated to: for an
    // expression two bytes, modulo the longest expression plus 64; for a
    // number one byte, plus 16.
    enum class RepeatTo { Expression, Number };
    static std::string repeatedText(ByteReader& in, int pieceLength, RepeatTo to) {
        std::string piece;
        for (int i = 0; i < pieceLength; ++i) piece.push_back(static_cast<char>(in.next()));
        const std::size_t length =
            to == RepeatTo::Expression ? in.next16() % (expressionTextLimit + 65) : in.next() + std::size_t{16};
        std::string text;
        text.reserve(length);
        while (text.size() < length) text += piece;
        text.resize(length);
        return text;
    }

    static double valueFrom(ByteReader& in) {
        const uint16 v = in.next16();
        // 0xff02 gives edgeValues[2], which is 1e9. Below 0xff00 the bits are a signed count of
        // 64ths: 0x0060 is 96 / 64 = 1.5 and 0x8000 is -512.
        if (v >= 0xff00) return edgeValues[(v & 0xff) % edgeValueCount];
        return static_cast<int16>(v) / 64.0;
    }

    // A typed number: the two high bits of its first byte set, (low nibble)
    // + 1 raw characters repeated to 16 to 271 characters (the next byte +
    // 16), so numbers of hundreds of digits come; the high bit alone, up to
    // 15 raw characters; clear, a value written out as a person types it,
    // in the C form (a Number of Steps with the low bits of the next two
    // bytes).
    static std::string numberTextFrom(ByteReader& in, bool steps) {
        const uint8 mode = in.next();
        std::string text;
        if ((mode & 0xc0) == 0xc0) return repeatedText(in, (mode & 15) + 1, RepeatTo::Number);
        if ((mode & 0x80) != 0) {
            for (int i = 0; i < (mode & 15); ++i) text.push_back(static_cast<char>(in.next()));
            return text;
        }
        const CNumberFormat cNumbers;
        char written[48];
        if (steps) {
            std::snprintf(written, sizeof written, "%d", static_cast<int>(in.next16()));
        } else {
            std::snprintf(written, sizeof written, "%.17g", valueFrom(in));
        }
        return written;
    }

    // The part of the program that a refusal or Cancel must leave as it was. The defaulted
    // comparison goes member by member, the two function pointers included.
    struct CurveState {
        int16 family;
        CurveFn kappaFn;
        CurveFn tauFn;
        int16 numSteps;
        double stepSize;
        uint16 checkedFamilyItem;
        std::string kappa;
        std::string tau;
        bool operator==(const CurveState&) const = default;
    };
    static CurveState curveState() {
        return {curveParams.family,   curveParams.kappaFn,      curveParams.tauFn,
                curveParams.numSteps, curveParams.stepSize,     appState.checkedFamilyItem,
                customFamilyState.kappa.text(), customFamilyState.tau.text()};
    }

    // Custom Curve...: κ, τ, a, b, c, then a byte whose low bit presses
    // Cancel after the curve was applied (or refused).
    void typeCustomCurve(ByteReader& in) {
        CustomCurve curve;
        curve.kappa = expressionFrom(in);
        curve.tau = expressionFrom(in);
        curve.parameters.a = valueFrom(in);
        curve.parameters.b = valueFrom(in);
        curve.parameters.c = valueFrom(in);
        const bool cancel = (in.next() & 1) != 0;
        // The check evaluates both functions at every sample, at a cost
        // that grows with their length.
        const double length = static_cast<double>(curve.kappa.size() + curve.tau.size());
        if (!afford(curveParams.numSteps * rungOverheadPixels * (1.0 + length / 256.0))) return;

        const CustomCurveSnapshot snapshot = takeCustomCurveSnapshot();
        const CurveState before = curveState();
        CustomCurveRefusal refusal;
        if (applyCustomCurve(window_, curve, refusal)) {
            ++report_.curvesApplied;
            check(curveParams.family == Custom && curveParams.kappaFn == customKappa &&
                      curveParams.tauFn == customTau && appState.checkedFamilyItem == cmd::customCurve,
                  "an applied custom curve is not the Custom family");
            check(customFamilyState.kappa.text() == curve.kappa && customFamilyState.tau.text() == curve.tau,
                  "an applied custom curve has other functions");
            check(curveParams.numSteps == before.numSteps && curveParams.stepSize == before.stepSize,
                  "an applied custom curve changed the presets");
            CustomCurveRefusal again;
            check(!findNonFiniteSample(customFamilyState.kappa, customFamilyState.tau, curveParams.numSteps,
                                       curveParams.stepSize, again, nullptr, curveParams.frame.integrator),
                  "an applied custom curve is not finite at a sample");
        } else {
            ++report_.curvesRefused;
            check(refusal.kind != CustomCurveRefusal::Kind::None, "a custom curve refused without a reason");
            check(curveState() == before, "a refused custom curve changed the program");
            if (refusal.kind == CustomCurveRefusal::Kind::Expression) {
                const std::string& text = refusal.function == CurveFunction::Kappa ? curve.kappa : curve.tau;
                check(refusal.expression.position >= 1 &&
                          refusal.expression.position <= static_cast<int>(text.size()) + 1 &&
                          !refusal.expression.reason.empty(),
                      "a refused expression without its reason and position");
            }
        }
        if (cancel) {
            restoreCustomCurveSnapshot(window_, snapshot);
            check(curveState() == before, "Cancel did not put the curve back");
        }
        drain();
    }

    // Set Values...: the five fields as text; nothing changes unless all read.
    void typeExactValues(ByteReader& in) {
        const std::string texts[5] = {numberTextFrom(in, true), numberTextFrom(in, false), numberTextFrom(in, false),
                                      numberTextFrom(in, false), numberTextFrom(in, false)};
        ExactValues values;
        std::string reason;
        const bool read = parseStepsText(texts[0], values.numSteps, reason) &&
                          parseRealText(texts[1], values.width, reason) &&
                          parseRealText(texts[2], values.stepSize, reason) &&
                          parseRealText(texts[3], values.kappaMultiplier, reason) &&
                          parseRealText(texts[4], values.tauMultiplier, reason);
        if (!read) {
            ++report_.curvesRefused;
            check(!reason.empty(), "a field refused without a reason");
            return;
        }
        if (curveParams.family == Custom && !afford(values.numSteps * rungOverheadPixels * customLengthFactor())) return;
        const CurveState before = curveState();
        CustomCurveRefusal refusal;
        if (applyExactValues(values, refusal)) {
            ++report_.curvesApplied;
            check(curveParams.numSteps == values.numSteps && curveParams.width == values.width &&
                      curveParams.stepSize == values.stepSize,
                  "typed values were not applied as typed");
        } else {
            ++report_.curvesRefused;
            check(curveParams.family == Custom && refusal.kind == CustomCurveRefusal::Kind::NotFinite,
                  "typed values refused for no reason");
            check(curveState() == before, "refused typed values changed the program");
        }
        drain();
    }

    // Every queued message handled, as the loop does before it idles. A
    // command may build the ribbon at once (Look Along with a build
    // pending), so a failure can be reported while a message is handled;
    // from then on the only message is the end.
    void drain() {
        for (;;) {
            const bool failedBefore = failureBoxes_ > 0;
            int code = -1;
            const LoopStep step = handleNextMessage(code);
            if (step == LoopStep::Empty) {
                check(!failedBefore, "the loop went on after a failure was reported");
                return;
            }
            if (step == LoopStep::Quit) {
                ended_ = true;
                report_.endedByInput = true;
                report_.exitCode = code;
                check(code == 0, "the program ended with a status other than 0");
                if (failedBefore) checkNothingDrawn();
                checkEnd();
                return;
            }
            if (!check(!failedBefore, "a message was handled after a failure was reported")) return;
            if (failureBoxes_ > 0 && !check(appState.canvas == nullptr, "the canvas outlived a failed build")) return;
        }
    }

    // Takes `pixels` of work from the budget, or refuses the event.
    bool afford(double pixels) {
        // Refused work is not charged, so after one costly event has been left out, cheaper ones
        // can still fit into what remains.
        if (work_ + pixels > maxWorkPixels) {
            ++report_.skippedEvents;
            return false;
        }
        work_ += pixels;
        return true;
    }

    // How much more than a rung's overhead evaluating the Custom family's
    // two functions at a sample costs: it grows with their length.
    static double customLengthFactor() {
        return 1.0 + static_cast<double>(customFamilyState.kappa.text().size() + customFamilyState.tau.text().size()) / 256.0;
    }

    double clientPixels() const {
        return static_cast<double>(window_->clientWidth) * static_cast<double>(window_->clientHeight);
    }

    void idle() {
        if (report_.idleCycles >= maxIdleCycles) {
            ++report_.skippedEvents;
            return;
        }
        const double rungs = curveParams.numSteps > 1 ? curveParams.numSteps - 1 : 1;
        const double canvasPixels = static_cast<double>(screen_.width) * screen_.height;
        // A build of the Custom family evaluates both functions at every sample.
        const double building = appState.rebuildFlag != 0 && curveParams.family == Custom
                                    ? rungs * rungOverheadPixels * customLengthFactor()
                                    : 0.0;
        if (!afford(rungs * (canvasPixels + rungOverheadPixels) + building + canvasPixels + clientPixels())) return;
        ++report_.idleCycles;

        const bool rebuilding = appState.rebuildFlag != 0;
        const bool drawing = rebuilding || appState.redrawFlag != 0 || appState.tumbleOn != 0;
        int code = -1;
        const LoopStep step = pollOnce(window_, code);
        if (!check(step == LoopStep::Idle, "the queue was not empty at an idle cycle")) return;
        check(appState.rebuildFlag == 0 && appState.redrawFlag == 0, "an idle cycle left a flag raised");

        if (failureBoxes_ > 0) {
            // A failed build: the canvas is gone and the loop ends at the next
            // poll, with nothing drawn since the report.
            check(rebuilding, "a failure was reported without a build");
            check(appState.canvas == nullptr, "the canvas outlived a failed build");
            const LoopStep next = handleNextMessage(code);
            check(next == LoopStep::Quit, "the loop went on after a failed build");
            check(code == 0, "a failed build did not end with status 0");
            report_.exitCode = code;
            ended_ = true;
            report_.endedByInput = true;
            checkNothingDrawn();
            checkEnd();
            return;
        }
        if (rebuilding) {
            ++report_.builds;
            built_ = true;
        }
        if (drawing) checkFrameShown();
    }

    // --- the message boxes ---------------------------------------------------------------

    void onBox(const HeadlessBackend::MessageBoxRecord& box) {
        const bool failure = box.caption == "Memory Problems!";
        if (!failure) {
            check(box.caption == "Volutrix", "a message box with a caption of its own");
            return;
        }
        ++failureBoxes_;
        report_.failureReported = true;
        check(box.text == "Failure in Bitmap Allocation!" || box.text == "Failure in Ribbon Allocation!" ||
                  box.text == "Failure in Ladder Allocation!",
              "a memory failure with an unknown text");
        check(failureBoxes_ == 1, "a second failure reported");
        // During creation window_ is still null, because startProgram has not returned. No pixels
        // are kept then, and checkNothingDrawn goes by the background colour instead.
        if (window_ != nullptr) pixelsAtFailure_ = window_->surface.pixels;
        creationFailure_ = !creationDone_;
    }

    // --- the invariants -------------------------------------------------------------------

    bool check(bool holds, const char* what) {
        // Only the first failure is kept, with the number of its event. Events count from 1, so
        // event 0 means start-up.
        if (!holds && report_.broken.empty()) {
            char where[64];
            std::snprintf(where, sizeof where, " (event %d)", report_.events);
            report_.broken = std::string(what) + where;
        }
        return holds;
    }

    void checkInvariants() {
        checkOrientation();
        check(curveParams.numSteps >= 10, "Number of Steps below 10");
        if (built_ && appState.rebuildFlag == 0) {
            check(shellRibbon.count() == curveParams.numSteps,
                  "the ribbon does not hold Number of Steps samples");
            check(shellRibbon.samples() != nullptr, "the built ribbon is missing");
        }
        checkSurface();
        const GdiCounts counts = gdiCounts();
        const bool canvasAlive = appState.canvas != nullptr;
        check(counts.liveContexts == (canvasAlive ? canvasContexts_ : 0),
              "device contexts other than the canvas's own are alive between events");
        check(counts.liveObjects == (canvasAlive ? canvasObjects_ : 0),
              "drawing objects other than the canvas's own are alive between events");
        check(windowServiceCounts().liveWindowDCs == 0, "a window context is still out between events");
        check(misuseSeen.empty(), "misuse of the drawing layer");
        check(canvasAlive || failureBoxes_ > 0, "the canvas vanished without a failure");
    }

    void checkOrientation() {
        const Mat3& m = theViewer.orientation;
        for (const Vec3& row : m.row) {
            // A non-finite entry ends the check without a verdict, since a NaN in the products
            // would always fail the comparison below.
            if (!std::isfinite(row.x) || !std::isfinite(row.y) || !std::isfinite(row.z)) return;
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double expected = i == j ? 1.0 : 0.0;
                if (!check(std::fabs(dot(m.row[i], m.row[j]) - expected) <= 1e-9,
                           "the viewer's orientation is not orthonormal")) {
                    return;
                }
            }
        }
    }

    // The window's pixels are exactly its client area (or, when the memory
    // for it was refused, the ones it had before: none the first time), so
    // no drawing can land outside them; the sanitizer sees any write past them.
    void checkSurface() {
        const Window& w = *window_;
        const PixelSurface& s = w.surface;
        // Multiplied as size_t, so the product of two large sides does not overflow an int.
        const bool whole =
            s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
        const bool exact = s.width == w.clientWidth && s.height == w.clientHeight && whole;
        // A client area with no width or no height may go without a surface altogether.
        const bool none = s.width == 0 && s.height == 0 && s.pixels.empty() &&
                          (w.clientWidth == 0 || w.clientHeight == 0);
        const bool kept = gate.surfaceRefused && whole;
        check(exact || none || kept, "the window's surface is not its client area");
        check(getClientRect(window_) == Rect{0, 0, w.clientWidth, w.clientHeight},
              "the client rectangle is not the client size");
    }

    // After a frame the window shows the canvas's picture where both have
    // pixels (a sample grid of them).
    void checkFrameShown() {
        const WindowBitmap* canvas = appState.canvas;
        if (!check(canvas != nullptr, "a frame without a canvas")) return;
        const PixelSurface& s = window_->surface;
        // The window, the viewer and the canvas can differ in size, so only the rectangle common
        // to all three is compared.
        const int w = std::min<int>({s.width, theViewer.clientWidth, canvas->screenWidth});
        const int h = std::min<int>({s.height, theViewer.clientHeight, canvas->screenHeight});
        if (w <= 0 || h <= 0) return;
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                // Spreads eight columns from the first to the last pixel: for w = 96 they are 0,
                // 13, 27, 40, 54, 67, 81 and 95. With w = 1 all eight fall on column 0.
                const int16 x = static_cast<int16>((gx * (w - 1)) / 7);
                const int16 y = static_cast<int16>((gy * (h - 1)) / 7);
                if (!check(s.at(x, y) == getPixel(canvas->memoryDC, x, y),
                           "the window does not show the canvas after a frame")) {
                    return;
                }
            }
        }
    }

    void checkNothingDrawn() {
        if (window_ == nullptr) return;
        if (creationFailure_) {
            for (ColorRef c : window_->surface.pixels) {
                if (!check(c == background, "something was drawn after a failed creation")) return;
            }
        } else {
            check(window_->surface.pixels == pixelsAtFailure_, "something was drawn after a failed build");
        }
    }

    DriveReport& report_;
    HeadlessBackend backend_;
    GdiMisuseHandler previousGdiHandler_ = nullptr;
    // Null until startProgram returns, so hooks that run during creation must test it.
    WindowHandle window_ = nullptr;
    Size2 screen_{0, 0};
    bool creationDone_ = false;
    bool creationFailure_ = false;
    bool ended_ = false;
    // Raised by the first successful build; until then checkInvariants does not look at the
    // arrays.
    bool built_ = false;
    int failureBoxes_ = 0;
    int canvasContexts_ = 0;
    int canvasObjects_ = 0;
    // Adds up over the whole run and is never given back, which bounds the total cost of an input
    // and not just that of one event.
    double work_ = 0.0;
    std::vector<ColorRef> pixelsAtFailure_;
};

}  // namespace

DriveReport driveProgram(const std::uint8_t* data, std::size_t size) {
    DriveReport report;
    ByteReader in(data, size);
    {
        // The inner block ends the Session, and with it the window and the hooks, while the report
        // that it refers to still exists.
        Session session(report);
        session.run(in);
    }
    return report;
}

}  // namespace vx::fuzz
