#pragma once
// The reverse calculator's manager is one class over several files (f_BhsfsqManager.cpp and f_BhsfsqManager_*.cpp);
// what they share is declared here, private to them.

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "tax_tools/f_BhsfsqManager.h"
#include "ui/f_HandOver.h"
