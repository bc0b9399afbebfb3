/*
 * Runs one quillmark-batch command line against a fixed table of commands. A leading --version or
 * --help is answered before any command is looked up. Otherwise the first word picks a command by
 * name, and a Qt parser learns the shared --help, --version and --book options plus that command's
 * own. It parses the remaining words, answers the command's own --help or --version, and turns
 * away positional words for commands that take no files. Only then does it hand the parser to the
 * command's run function, whose return value becomes the exit code. The usage text is built from
 * the same table, so its list follows the table's order.
 */
#include "batch/batch.h"

#include <QCommandLineParser>
#include <QStringList>

#include "batch/command.h"
#include "text/program_version.h"

namespace qm {

namespace {

using batch::BatchCommand;

// Every command, in the order the usage lists them.
const std::vector<const BatchCommand*>& Commands() {
    static const std::vector<const BatchCommand*> commands = {
        &batch::PrintCommand(),  &batch::LabelsCommand(),  &batch::ListCommand(), &batch::ImportCommand(),
        &batch::ExportCommand(), &batch::ConnectCommand(), &batch::SyncCommand()};
    return commands;
}

std::string UsageText() {
    std::string text = "Usage: quillmark-batch COMMAND [OPTIONS]\n\nCommands:\n";
    for (const BatchCommand* c : Commands()) {
        std::string name = c->name;
        // Pads each name with spaces to eight columns so the summaries line up, for example
        // "print" becomes "print   ". A name longer than eight would be cut.
        name.resize(8, ' ');
        text += "  " + name + c->summary + "\n";
    }
    return text +
           "\n"
           "Every command takes --book PATH (an .adb file; by default the book the\n"
           "desktop program has open) and --help. --version prints the version.\n";
}

}  // namespace

int RunBatch(const std::vector<std::string>& arguments, BatchStreams& io) {
    using namespace batch;
    if (arguments.empty()) return Usage(io, "no command given\n\n" + UsageText());
    const std::string& name = arguments[0];
    if (name == "--version" || name == "-v") {
        io.out << "quillmark-batch " << kProgramVersion << "\n";
        return kBatchDone;
    }
    if (name == "--help" || name == "-h") {
        io.out << UsageText();
        return kBatchDone;
    }
    const BatchCommand* command = nullptr;
    for (const BatchCommand* c : Commands()) {
        if (name == c->name) command = c;
    }
    if (!command) return Usage(io, "unknown command '" + name + "'");

    QCommandLineParser parser;
    // With this mode a single-dash word is read as a long option, so "-book" is taken like
    // "--book".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : {&kHelpOption, &kVersionOption, &kBookOption}) parser.addOption(*option);
    for (const QCommandLineOption* option : command->options) parser.addOption(*option);
    // QCommandLineParser::parse skips its first element as the program's name, so one is put
    // first. The loop starts at 1 because arguments[0] is the command name, already used.
    QStringList args{QStringLiteral("quillmark-batch")};
    for (size_t i = 1; i < arguments.size(); ++i) args << QString::fromLocal8Bit(arguments[i].c_str());
    // Unknown options and missing option values end here as bad usage, with Qt's own error text.
    if (!parser.parse(args)) return Usage(io, parser.errorText().toStdString());
    if (parser.isSet(kHelpOption)) {
        // moreHelp is optional, so a null pointer adds nothing after the help.
        io.out << command->help << (command->moreHelp ? command->moreHelp() : std::string());
        return kBatchDone;
    }
    if (parser.isSet(kVersionOption)) {
        io.out << "quillmark-batch " << kProgramVersion << "\n";
        return kBatchDone;
    }
    const QStringList positional = parser.positionalArguments();
    if (!command->takesFiles && !positional.isEmpty()) {
        return Usage(io, name + " takes no argument '" + positional.front().toStdString() + "'");
    }
    return command->run(parser, io);
}

}  // namespace qm
