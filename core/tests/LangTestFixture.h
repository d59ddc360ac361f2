#pragma once
// A program folder of its own, with a language file, for the language tests.
#include "core/Ressources.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class LangFileTest : public ::testing::Test {
protected:
    static constexpr int kLangue = 7;

    LangFileTest()
        : m_dir(std::filesystem::temp_directory_path() / ("quarn_lang_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        platform::SetProgramFolder(m_dir.string());
        g_Ressources.SetLangue(kLangue);
    }
    ~LangFileTest() override
    {
        std::filesystem::remove_all(m_dir);
        g_Ressources.SetLangue(kLangue);
        platform::SetProgramFolder({});
    }

    // Writes the language file (Windows-1252 bytes) and sets the language
    // again, so that the file is read anew.
    void WriteLangFile(const std::string& content)
    {
        std::ofstream(m_dir / "Lang_7.ini", std::ios::binary) << content;
        g_Ressources.SetLangue(kLangue);
    }
    void Touch(const std::string& relative)
    {
        std::filesystem::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << "x";
    }

    std::filesystem::path m_dir;
};
