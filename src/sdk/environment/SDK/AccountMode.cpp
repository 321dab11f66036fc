/*
 * Keeps one offline flag in a process-wide state that starts as true; Reset restores that default
 * by assigning a freshly built Mode.
 */
#include "sdk/environment/SDK/AccountMode.h"

#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::DevTools {

namespace {

struct Mode {
    bool offline = true;
};

Mode& TheMode() {
    return Tools::ProcessState<Mode, &AccountMode::Reset>::Get();
}

}  // namespace

bool AccountMode::IsOffline() {
    return TheMode().offline;
}

void AccountMode::SetOffline(bool offline) {
    TheMode().offline = offline;
}

void AccountMode::Reset() {
    TheMode() = Mode{};
}

}  // namespace Vorlin::Services::DevTools
