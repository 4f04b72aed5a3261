#pragma once
#include <string>

#include "toolkit/platform/AppPlatform.h"

namespace toolkit {

// Which platform and store the running build belongs to.
class Utils {
public:
    // Android inside the development editor; IOS on an iPhone or iPad build; on an Android
    // build Amazon when it is made for the Amazon store, else Android.
    static AppPlatform GetPlatform();
    static std::string GetPlatformString();
};

}  // namespace toolkit
