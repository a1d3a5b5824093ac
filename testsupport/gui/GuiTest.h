#pragma once
#include <QtCore/QString>
#include <functional>

class QWidget;

namespace amb::test {

// Types Text into Widget one key press and release per character, the character as the
// event's text (QTest::keyClicks stops on Cyrillic).
void typeText(QWidget* Widget, const QString& Text);

// Grabs Widget (shown offscreen first when hidden) into a PNG at Path; the folder is made.
// False when nothing could be grabbed or written.
bool grabPng(QWidget* Widget, const QString& Path);

// The darkest grey (0 black .. 255 white) of the pixels Widget's text draws: the grabbed pixels
// that differ from its background, its most common colour; 255 when it draws nothing on it.
// Plain text reads near 0, a disabled control's grey near 160..190.
int textInk(QWidget* Widget);

// Runs Action on the next modal window once its modal show is running and it is the active
// window (polling the event loop; at most a second for the activation), so that a test can answer a window that the code under test opens and waits on.
void onModal(std::function<void(QWidget* Window)> Action);
// Drops the answers of onModal that no modal window took; answers how many there were. The test
// main calls it after every case, so that an answer left over never reaches a later case.
int cancelModalAnswers();

// Watches for a modal window that waits in its own event loop while no answer of onModal is
// pending: after GraceMs it fails the running case with the window's caption and text and closes
// the window, so that a test never waits on a person. The GUI test main installs it.
void installUnexpectedModalGuard(int GraceMs = 3000);
// Set on a modal window that a menu walk is answering: the guard leaves it to the walk.
inline constexpr const char* kWalkHandles = "ambWalkHandles";

// Where a test writes the pictures a person looks at: docs/screens of the source tree when
// AMB_WRITE_SCREENS is set, else a temporary folder of the process.
QString screensFolder();

}  // namespace amb::test
