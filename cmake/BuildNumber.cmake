# The build number the installed app reports: written with every configuration as the text
# resource "android-runtime-config" (assets/resources/android-runtime-config.json), where the
# game reads it. SANDBOX_BUILD_NUMBER sets it; empty takes "buildNumber" of assets/config/app.json.
# Every build folder writes the same file, so the last one configured decides the number shipped.
set(SANDBOX_BUILD_NUMBER "" CACHE STRING "Build number shipped with the game (empty: the one in assets/config/app.json)")

set(app_config "${SANDBOX_ASSETS_DIR}/config/app.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${app_config}")
set(SANDBOX_SHIPPED_BUILD_NUMBER "${SANDBOX_BUILD_NUMBER}")
if(SANDBOX_SHIPPED_BUILD_NUMBER STREQUAL "")
  file(READ "${app_config}" app_json)
  string(JSON SANDBOX_SHIPPED_BUILD_NUMBER ERROR_VARIABLE app_json_error GET "${app_json}" buildNumber)
  if(app_json_error)
    message(FATAL_ERROR "assets/config/app.json has no buildNumber: ${app_json_error}")
  endif()
endif()
if(NOT SANDBOX_SHIPPED_BUILD_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The build number must be a whole number, got '${SANDBOX_SHIPPED_BUILD_NUMBER}'")
endif()
# Rewritten only when the number changes, so a new configuration rebuilds nothing.
file(CONFIGURE OUTPUT "${SANDBOX_ASSETS_DIR}/resources/android-runtime-config.json"
     CONTENT "{\"appVersionCode\": \"${SANDBOX_SHIPPED_BUILD_NUMBER}\"}\n")
