// Marrowby: the printer configuration wizard of the label printers.

#include <QApplication>
#include <string>

#include "platform/LongCall.h"
#include "platform/Process.h"
#include "platform/RegistryViews.h"
#include "platform/SystemPlatform.h"
#include "platform/posix/FileRegistry.h"
#include "printercfg/core/MarrowbyModule.h"
#include "ui/qt/QtRuntime.h"
#include "ui/qt/QtServices.h"

// Each step depends on the one before: the Qt application exists before the runtime, the platform
// before the registry views, and the registry views before the module.
int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marrowby"));

    ui::QtRuntime run;
    // A call that may block the windows shows the wait cursor meanwhile.
    platform::setLongCallHook({ui::showWaitCursor, ui::restoreCursor});

    const std::string folder = platform::programFolder();
    platform::SystemPlatform system(folder);
    // The stored registry has one file for the current user and one for the machine, and machine
    // keys are written only if mayWriteMachine() allows it.
    platform::FileRegistry store(platform::FileRegistry::defaultCurrentUserFile(),
                                 platform::FileRegistry::defaultLocalMachineFile(),
                                 platform::FileRegistry::mayWriteMachine());
    platform::RegistryViews registry(store, system.spooler, folder);
    // system.os keeps only a pointer to registry, so registry must stay alive for as long as the
    // module works through system.os.
    system.os.registryBackend = &registry;
    printercfg::MarrowbyModule module(run.app, system.os, folder);

    module.Main(foundation::CommandLine(argc, argv));
    // This blocks until the event pump stops, and the exit code is 0 whatever the wizard did.
    run.pump.run();
    return 0;
}
