/*
 * Takes the program from its application object to the closing of the main window. runApplication
 * creates the QApplication first, because widgets need one, and passes a factory rather than a
 * finished window, so that the form's constructor runs inside runMainWindow's try block.
 */
#include "windows/startup.h"

#include "base/exception.h"
#include "windows/main_form.h"
#include "windows/message_boxes.h"
#include "windows/program_icon.h"

#include <QApplication>

namespace ostrilo {

int runMainWindow(const MainWindowFactory& createMainWindow) {
    try {
        // Owned by this scope: the window is destroyed before a handler shows its box, and before
        // the QApplication goes.
        const std::unique_ptr<QWidget> window = createMainWindow();
        window->show();
        QApplication::exec();
    } catch (const Exception& failure) {
        ShowFailure(failure);
    } catch (const std::exception& failure) {
        ShowFailure(Exception(QString::fromLocal8Bit(failure.what())));
    }
    return 0;
}

void prepareApplication() {
    QApplication::setApplicationName(kAppTitle);
    QApplication::setWindowIcon(programIcon());
}

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    return runMainWindow([] { return std::make_unique<TMainForm>(); });
}

} // namespace ostrilo
