#pragma once

// The requests one save posted and the replies counted against them. A close request of the
// merchant counts as a reply: the window closes once every posted request is accounted for,
// so a save whose answers are still out closes with the last success.
class SettingsSaveCounter
{
public:
    void Start()
    {
        posted_ = 0;
        done_ = 0;
    }
    void AddPosted() { ++posted_; }
    // Counts one reply or close request; true when nothing posted is outstanding.
    bool Count()
    {
        ++done_;
        return done_ >= posted_;
    }
    int Posted() const { return posted_; }
    int Done() const { return done_; }

private:
    int posted_ = 0;
    int done_ = 0;
};
