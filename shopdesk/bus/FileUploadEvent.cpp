/*
 * Defines the type shared by upload progress and end reports.
 */
#include "bus/FileUploadEvent.h"

wxDEFINE_EVENT(FILE_UPLOAD_EVENT, FileUploadEvent);
