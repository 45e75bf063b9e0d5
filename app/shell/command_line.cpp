/*
 * Turns the arguments after the program name into one CommandLineInfo in a single pass from left
 * to right. An argument is first sorted into switch or plain text; a switch sets the request or a
 * run flag, and plain text fills the next free name field. The order matters: names after the file
 * name are kept only when "pt" came before them.
 */
#include "app/shell/command_line.h"

#include <string_view>

namespace zeph {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsKnownSwitch(std::string_view name) {
    return name == "pt" || name == "p" || name == "dde" || EqualsIgnoringCase(name, "Unregister") ||
           EqualsIgnoringCase(name, "Unregserver") || EqualsIgnoringCase(name, "Embedding") ||
           EqualsIgnoringCase(name, "Automation");
}

// "-" always begins a switch. "/" also begins an absolute path, so it begins a switch only
// when a switch of ours follows; any other argument beginning with "/" names a file.
bool IsSwitch(const std::string& arg) {
    // An empty argument counts as plain text; it leaves the file name empty, so the next argument
    // can still fill it.
    if (arg.empty()) return false;
    if (arg[0] == '-') return true;
    // "/p" leaves "p", a switch; "/home/a" leaves "home/a", which names a file.
    return arg[0] == '/' && IsKnownSwitch(std::string_view(arg).substr(1));
}

// The last request switch wins: "-p -pt" ends as FilePrintTo. The two run flags are kept beside
// the request.
void ParseSwitch(std::string_view name, CommandLineInfo& info) {
    if (name == "pt") {
        info.shell_command = ShellCommand::FilePrintTo;
    } else if (name == "p") {
        info.shell_command = ShellCommand::FilePrint;
    } else if (EqualsIgnoringCase(name, "Unregister") || EqualsIgnoringCase(name, "Unregserver")) {
        info.shell_command = ShellCommand::AppUnregister;
    } else if (name == "dde") {
        info.shell_command = ShellCommand::FileDde;
    } else if (EqualsIgnoringCase(name, "Embedding")) {
        info.run_embedded = true;
    } else if (EqualsIgnoringCase(name, "Automation")) {
        info.run_automated = true;
    }
}

void ParseOther(const std::string& arg, CommandLineInfo& info) {
    if (info.file_name.empty()) {
        info.file_name = arg;
    } else if (info.shell_command == ShellCommand::FilePrintTo) {
        if (info.printer_name.empty()) {
            info.printer_name = arg;
        } else if (info.driver_name.empty()) {
            info.driver_name = arg;
        } else if (info.port_name.empty()) {
            info.port_name = arg;
        }
    }
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineInfo info;
    for (const std::string& arg : args) {
        if (IsSwitch(arg)) {
            ParseSwitch(std::string_view(arg).substr(1), info);
        } else {
            ParseOther(arg, info);
        }
    }
    // A file name turns the default request into an open.
    if (info.shell_command == ShellCommand::FileNew && !info.file_name.empty()) {
        // Only the default is replaced, so "-p a" stays a FilePrint.
        info.shell_command = ShellCommand::FileOpen;
    }
    return info;
}

}  // namespace zeph
