#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "Encryptor.h"
#include "SqlDatabase.h"
#include "TestFolders.h"

// A fresh data folder with "Misc" and the folder of the user "tester", both databases still
// unopened; every instance is ended after the test.
class DatabaseTestFixture : public ::testing::Test
{
protected:
    static constexpr const char* userName = "tester";

    void SetUp() override
    {
        std::filesystem::remove_all(AppFolders::DataFolder());
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        AppFolders::Ensure(AppFolders::UserFolder(userName));
        DatabaseManager::SetUserName(userName);
    }

    void TearDown() override { DatabaseManager::Finalize(); }

    static std::string GlobalPath() { return AppFolders::MiscFolder() + "/global.db"; }
    static std::string UserPath() { return AppFolders::UserFolder(userName) + "/data.db"; }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A second connection of the test's own, for looking at what was stored.
    static void OpenDirect(SqlDatabase& db, const std::string& path) { db.Open(path, Encryptor::GetEncryptionKey()); }

    static int CountRows(const std::string& path, const char* sql)
    {
        SqlDatabase db;
        OpenDirect(db, path);
        SqlResultSet rows = db.ExecuteQuery(sql);
        return rows.NextRow() ? rows.GetInt(0) : -1;
    }
};
