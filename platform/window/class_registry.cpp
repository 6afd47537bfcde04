/*
 * Keeps the window classes a program registers and finds them by exact name. registerClass refuses
 * a null name, a null procedure or a name already taken; createWindow copies the record it finds
 * into the new window.
 */
#include <cstring>
#include <deque>
#include <string>

#include "platform/window/window_registry.h"

namespace vx {

namespace {

// The class record keeps its own copies of the names, so the caller's strings
// need not outlive the registration.
struct ClassEntry {
    std::string name;
    std::string menuName;
    bool hasMenuName = false;
    WindowClass windowClass;
};

// A deque, since appending leaves existing entries where they are: pointers from findClass, and
// the c_str() pointers inside each record, stay good until forgetClasses.
std::deque<ClassEntry>& classes() {
    static std::deque<ClassEntry> entries;
    return entries;
}

}  // namespace

namespace detail {

const WindowClass* findClass(const char* className) {
    if (className == nullptr) return nullptr;
    for (const ClassEntry& entry : classes()) {
        if (entry.name == className) return &entry.windowClass;
    }
    return nullptr;
}

void forgetClasses() { classes().clear(); }

}  // namespace detail

bool registerClass(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.proc == nullptr) return false;
    if (detail::findClass(windowClass.className) != nullptr) return false;
    ClassEntry& entry = classes().emplace_back();
    entry.name = windowClass.className;
    entry.hasMenuName = windowClass.menuName != nullptr;
    if (entry.hasMenuName) entry.menuName = windowClass.menuName;
    entry.windowClass = windowClass;
    // The copy above brought in the caller's pointers, so both names are redirected to the entry's
    // own strings.
    entry.windowClass.className = entry.name.c_str();
    entry.windowClass.menuName = entry.hasMenuName ? entry.menuName.c_str() : nullptr;
    return true;
}

bool isClassRegistered(const char* className) { return detail::findClass(className) != nullptr; }

}  // namespace vx
