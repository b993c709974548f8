// Driving widget tests through the event loop: waiting for queued work to
// arrive, and acting on a modal window (a dialog's exec, a message box) from
// inside the loop that runs it.
#ifndef PXVIEW_TESTS_TESTING_MODAL_WINDOWS_H_
#define PXVIEW_TESTS_TESTING_MODAL_WINDOWS_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <typeinfo>

namespace px::testing {

// Runs the event loop until `done` holds or `timeout_ms` have passed.
template <typename Done>
bool WaitFor(Done done, int timeout_ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeout_ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Once the active modal window is a `Window`, calls `act` with it (which must
// end it, or the test waits for it). A window of another type, or none within
// `timeout_ms`, fails the test; such a window is closed so that the test ends.
template <typename Window>
void WhenModal(std::function<void(Window*)> act, int timeout_ms = 3000) {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [=] {
    QWidget* active = QApplication::activeModalWidget();
    if (auto* window = dynamic_cast<Window*>(active)) {
      act(window);
      *poll = nullptr;  // breaks the cycle of the shared function
      return;
    }
    if (started->elapsed() > timeout_ms) {
      ADD_FAILURE() << "no modal " << typeid(Window).name() << " appeared"
                    << (active ? ", another modal window was closed" : "");
      if (active) active->close();
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(10, *poll);
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_MODAL_WINDOWS_H_
