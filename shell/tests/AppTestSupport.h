#pragma once
// What the application tests share: one QApplication (offscreen) and a
// scratch folder named after the test process.
#include <QApplication>

#include <filesystem>
#include <string>
#include <unistd.h>

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// An empty folder of this process under the system's temporary folder.
inline std::filesystem::path ScratchFolder(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path()
        / ("quarn_app_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
