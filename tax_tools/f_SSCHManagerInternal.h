#pragma once
// The planning manager is one class over several files (f_SSCHManager.cpp and f_SSCHManager_*.cpp); what they share is
// declared here, private to them.

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "tax_tools/f_SSCHManager.h"
#include "ui/f_HandOver.h"
