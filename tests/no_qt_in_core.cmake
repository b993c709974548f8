# Fails when a source file of pxcore includes a Qt header or uses Qt's macros:
# the core must build and be tested without Qt.
#   cmake -DSOURCE_DIR=<src> "-DCORE_DIRS=platform;xml;..." -P no_qt_in_core.cmake
set(offenders "")
foreach(dir ${CORE_DIRS})
  file(GLOB files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/.*|ui/.*)[>\"]|Q_OBJECT")
    if(lines)
      list(APPEND offenders "${file}: ${lines}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" report)
  message(FATAL_ERROR "Qt reaches pxcore:\n${report}")
endif()
message(STATUS "pxcore includes no Qt header")
