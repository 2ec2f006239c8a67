// The GUI program links WebKit, which brings the system libsqlite3 along: it exports the same
// names as SQLCipher, and whichever of the two the program loads first answers for both. This
// program names WebKit ahead of the engine, as a program of the GUI may, and its store must
// still be SQLCipher's, encrypted.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "Encryptor.h"
#include "SqlDatabase.h"
#include "TestFolders.h"

TEST(StoreBesideWebEngine, TheStoreOpensEncryptedWhenTheWebEngineIsLoadedFirst)
{
    // A call into WebKit keeps it among the libraries this program loads, ahead of the engine.
    ASSERT_GE(webkit_get_major_version(), 2u);
    const std::string path = TestFolders::Temp() + "/beside-web-engine.db";
    {
        SqlDatabase db;
        db.Open(path, Encryptor::GetEncryptionKey());
        db.ExecuteUpdate("CREATE TABLE t (s varchar)");
        db.ExecuteUpdate("INSERT INTO t VALUES ('words in the clear')");
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos) << "the file is plain SQLite";
    EXPECT_EQ(bytes.find("words in the clear"), std::string::npos);
}
