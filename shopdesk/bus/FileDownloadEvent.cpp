#include "FileDownloadEvent.h"

wxDEFINE_EVENT(FILE_DOWNLOAD_EVENT, FileDownloadEvent);
