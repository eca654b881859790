#pragma once
// The forms run-time of a program whose pages are Qt windows: the real
// clock, the application with Qt's message boxes and file dialog (or the
// given ones), the Qt event pump, the Qt views and the window board that
// keeps their windows; the windows get the programs' icon. Made after the
// QApplication.

#include <QApplication>

#include "ui/Application.h"
#include "ui/Clocks.h"
#include "ui/Services.h"
#include "ui/qt/QtPump.h"
#include "ui/qt/QtServices.h"
#include "ui/qt/QtView.h"
#include "ui/qt/QtWindowBoard.h"
#include "ui/qt/QtWindows.h"

namespace ui {

struct QtRuntime {
    QtRuntime() : QtRuntime(nullptr, nullptr) {}
    QtRuntime(MessageBoxService& messages, FileDialogService& files) : QtRuntime(&messages, &files) {}
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    QtWindowBoard board;
    QtMessageBox qtMessages{board};
    QtFileDialog qtFiles{board};
    SystemClock clock;
    Application app;
    QtPump pump{app};
    QtViewFactory views{board};

private:
    QtRuntime(MessageBoxService* messages, FileDialogService* files)
        : app(messages ? *messages : qtMessages, files ? *files : qtFiles, clock) {
        app.setViews(&views);
        QApplication::setWindowIcon(programIcon());
    }
};

}  // namespace ui
