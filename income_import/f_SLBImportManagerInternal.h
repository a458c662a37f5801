#pragma once
// The income-import manager is one class over several files (f_SLBImportManager.cpp and f_SLBImportManager_*.cpp); what
// they share is declared here, private to them.

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "income_import/f_SLBImportManager.h"
#include "ui/f_HandOver.h"
