#pragma once
// Running a command of the layout page by its key: the command table gives the kernel's
// application and its arguments, which some applications adjust first (the browser's first
// start and start page, SMS mail, the photo service, the messenger).

#include <string>
#include <string_view>

#include "core/command_table.h"
#include "core/host_objects.h"
#include "platform/user/types.h"

// The kernel's application and arguments for a command; `run` false when nothing is to start.
struct CommandLaunch {
    bool run = false;
    std::string application;
    std::string arguments;
};

// What running the command with `key` asks of the kernel. `owner`: the window that owns any
// message shown on the way.
CommandLaunch PrepareCommand(std::string_view key, const CommandTable& commands,
                             const HostObjects& host, HWND owner);
// Asks the kernel to start an application; nothing without a kernel.
void StartKernelApplication(const HostObjects& host, const std::string& application,
                            const std::string& arguments);
// Prepares the command and asks the kernel to start it. A key without a command does nothing
// (for "Software" the additional-software page will open, once it exists).
void RunCommand(std::string_view key, const CommandTable& commands, const HostObjects& host,
                HWND owner);

// The messenger's arguments from the user's "Messenger" values: empty without a user name,
// "/u:NAME" without a password, "/u:NAME /p:PASSWORD" otherwise. False when the messenger is not
// installed (no "Exec").
bool MessengerArguments(const HostObjects& host, std::string& arguments);
