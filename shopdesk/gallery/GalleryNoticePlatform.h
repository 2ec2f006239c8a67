#pragma once

#include <string>

class TestPlatform;

// The notice windows' server for the gallery: a test platform in this process serving the tip
// and message-centre pages, the client configured to it, and a signed-in merchant's record.
class GalleryNoticePlatform
{
public:
    static TestPlatform& Get();
    // An address on 127.0.0.1 where nothing answers.
    static std::string UnreachablePage();
};
