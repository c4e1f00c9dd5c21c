# Texts of the deployment shown in the information boxes. Each must fit the
# box: at most 24 characters of code page 437 (plain ASCII here).
set(VELMORA_WEB_ADDRESS "www.dorvanex.example" CACHE STRING "About box, line 7: web address")
set(VELMORA_AUTHOR_STREET "Lipova 12" CACHE STRING "Author box, line 3: street address")
set(VELMORA_AUTHOR_DISTRICT "110 00 Praha 1" CACHE STRING "Author box, line 4: postcode and district")
set(VELMORA_AUTHOR_REGION "Hlavni mesto Praha" CACHE STRING "Author box, line 5: region")
set(VELMORA_AUTHOR_PHONE "tel. 555 123 456" CACHE STRING "Author box, line 6: telephone number")
set(VELMORA_AUTHOR_EMAIL "tavrin@dorvanex.example" CACHE STRING "Author box, line 7: e-mail address")
# The stored form of a password character exceeds it by this many codes.
set(VELMORA_SCRAMBLE_OFFSET "1" CACHE STRING "Password scramble offset of velmora2.cfg (positive)")

foreach(var VELMORA_WEB_ADDRESS VELMORA_AUTHOR_STREET VELMORA_AUTHOR_DISTRICT VELMORA_AUTHOR_REGION
            VELMORA_AUTHOR_PHONE VELMORA_AUTHOR_EMAIL)
  string(LENGTH "${${var}}" length)
  if(length GREATER 24)
    message(FATAL_ERROR "${var} is ${length} characters long; the box holds 24")
  endif()
  if(NOT "${${var}}" MATCHES "^[ -~]*$")
    message(FATAL_ERROR "${var} must be printable ASCII")
  endif()
endforeach()
if(NOT VELMORA_SCRAMBLE_OFFSET MATCHES "^[1-9][0-9]*$" OR VELMORA_SCRAMBLE_OFFSET GREATER 74)
  message(FATAL_ERROR "VELMORA_SCRAMBLE_OFFSET must be a whole number from 1 to 74")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/deployment.h @ONLY)
