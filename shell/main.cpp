#include "platform/ui/application.h"
#include "shell/mainform.h"
#include "shell/startup.h"

using namespace brumeo;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The task-bar title; the main window sets its own caption.
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    AppStarted = false;
    CreateForms();
    MainForm->show();
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
