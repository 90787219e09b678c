#include "core/main_window.h"

#include "platform/system/clock.h"

void MainWindow::RestartIdleDeadline() {
    idle_.deadline = platform::clock::tickCount() + idle_.timeout;
}
