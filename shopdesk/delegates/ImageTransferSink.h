#pragma once

class AnimationLoadEvent;
class FileDownloadEvent;
class FileUploadEvent;

// The owner of a request builder that shows pictures (the chat window): it gets the image
// transfers the builder started. Owners without it never see them.
class ImageTransferSink
{
public:
    virtual ~ImageTransferSink() = default;

    virtual void OnFileUpload(FileUploadEvent& event) = 0;
    virtual void OnFileDownload(FileDownloadEvent& event) = 0;
    virtual void OnAnimationLoad(AnimationLoadEvent& event) = 0;
};
