/*
 * Defines the type that handlers of finished image downloads bind to.
 */
#include "bus/FileDownloadEvent.h"

wxDEFINE_EVENT(FILE_DOWNLOAD_EVENT, FileDownloadEvent);
