// The whole program started on the real widgets with a fresh data folder, the
// delivered files of data/ as its start folder, a fake printer listing and
// scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "support/qt_hooks.h"
#include "os/clock.h"
#include "printing/printers.h"
#include "widgets/qt_access.h"
#include "widgets/window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "desktop/program/event_loop.h"
#include "desktop/main_window/main_window.h"
#include "desktop/program/program.h"

namespace qm::test {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest()
        : env_("ALLUSERSPROFILE", profile.path().c_str()), cwd_(std::string(QUILLMARK_SOURCE_DIR) + "/data") {}

    void TearDown() override {
        StopProgram(program);
        Pump();
    }

    // Starts the program and handles the events start-up raised.
    void Start() {
        ASSERT_TRUE(StartProgram(program, FoldersFromEnvironment()));
        Pump();
    }
    void Restart() {
        StopProgram(program);
        Pump();
        Start();
    }

    // Runs every pending event through the dispatch table.
    void Pump() {
        platform::Event event;
        while (platform::PollEvent(event)) DispatchEvent(program, event);
    }

    // The parts of the running program.
    int MainWindow() const { return program.ui.window; }
    AppState& App() { return program.app; }
    BookSettings& Book() { return program.book; }
    RecordStore& Store() { return program.store; }
    const LogoState& Logo() const { return program.logo; }

    QWidget* Widget(int id) const { return platform::ControlWidget(MainWindow(), id); }
    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(Widget(id)); }
    std::string Text(int id) const { return platform::ControlText(MainWindow(), id); }
    void SetText(int id, const std::string& text) const { platform::SetControlText(MainWindow(), id, text); }

    // Moves the focus as a user would, and handles what that raised.
    void Focus(int id) {
        Widget(id)->setFocus(Qt::TabFocusReason);
        Pump();
    }

    std::string DataFolder() const { return profile.path() + "/Quillmark/"; }

    Program program;
    std::vector<std::string> printers = {"Office Laser", "Save as PDF"};
    TempFolder profile;
    ScriptedDialogs dialogs;

private:
    const HookGuard listing_ = ListedPrinters([this](std::vector<std::string>& names) {
        names = printers;
        return !names.empty();
    });
    const HookGuard states_ = AnsweredPrinterStates([](const std::string&) { return ReadyPrinter(); });
    ScopedEnv env_;
    WorkingFolder cwd_;
};

}  // namespace qm::test
