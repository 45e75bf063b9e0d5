#pragma once

#include <string>
#include <vector>

namespace zeph {

// What the shell or the object system asked for on the command line.
enum class ShellCommand {
    FileNew,      // no file name: start with an empty level
    FileOpen,     // open file_name
    FilePrint,    // "p": print file_name
    FilePrintTo,  // "pt": print file_name to printer_name / driver_name / port_name
    FileDde,      // "dde": the shell will send its requests by dynamic data exchange
    AppUnregister,
};

struct CommandLineInfo {
    ShellCommand shell_command = ShellCommand::FileNew;
    bool run_embedded = false;   // "Embedding": started by the object system for an embedding
    bool run_automated = false;  // "Automation"
    std::string file_name;
    std::string printer_name, driver_name, port_name;
};

// Parses the arguments after the program name. An argument beginning with "-" is a switch, and
// so is one beginning with "/" when one of the switch names follows (otherwise it is an absolute
// path): "Embedding", "Automation", "Unregister" and "Unregserver" are compared without regard
// to ASCII case, "p", "pt" and "dde" exactly; other switches are ignored. The first other
// argument is the file name; after "pt" the next three are printer, driver and port.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

}  // namespace zeph
