// The standard .X templates as one template file, to hand to IDirectXFile::RegisterTemplates.
#pragma once

#include <platform/win32_types.h>

extern const char D3DRM_XTEMPLATES[];
extern const DWORD D3DRM_XTEMPLATE_BYTES;
