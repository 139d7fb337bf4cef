# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the installed
# quillomat there on the installed sample picture with the bundled sample text: the program must
# find its data under its own prefix, wherever that is. Without its sample text it must say which
# file is missing, not fall back to another folder. The installed desktop entry and metainfo must
# pass their validators, the manual pages must render without a warning, and the bash
# completion must complete quillomat's commands and controls once bash-completion has loaded it.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGUI=ON|OFF -P InstallTest.cmake
foreach(var BUILD_DIR PREFIX GUI)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(check_files)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
    endif()
  endforeach()
endfunction()

# Runs the installed program; sets RC, OUT and ERR in the caller.
function(run_quillomat prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    ${prefix}/bin/quillomat ${ARGN}
    WORKING_DIRECTORY ${prefix} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(RC ${rc} PARENT_SCOPE)
  set(OUT ${out} PARENT_SCOPE)
  set(ERR ${err} PARENT_SCOPE)
endfunction()

set(MOVED ${PREFIX}-moved)
file(REMOVE_RECURSE ${PREFIX} ${MOVED})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

include(GNUInstallDirs)
set(data ${CMAKE_INSTALL_DATADIR}/quillomat)
set(man ${CMAKE_INSTALL_MANDIR}/man1)
set(completion ${CMAKE_INSTALL_DATADIR}/bash-completion/completions/quillomat)
check_files(${CMAKE_INSTALL_BINDIR}/quillomat ${data}/astronaut.png ${data}/sample.txt
  ${data}/t_brick.jpg ${data}/t_grass.jpg ${data}/t_gravel.jpg ${data}/LICENSES.md
  ${man}/quillomat.1.gz ${completion} ${CMAKE_INSTALL_DATADIR}/doc/quillomat/copyright)
set(app org.quillomat.QuillomatPro4)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(desktop ${CMAKE_INSTALL_DATADIR}/applications/${app}.desktop
  ${icons}/scalable/apps/${app}.svg
  ${CMAKE_INSTALL_DATADIR}/metainfo/${app}.metainfo.xml ${man}/QuillomatPro4.1.gz
  ${data}/help/index.html)
foreach(size IN ITEMS 16 32 48 64 128 256)
  list(APPEND desktop ${icons}/${size}x${size}/apps/${app}.png)
endforeach()

# Runs a checking tool that scripts/setup.sh test installs; fails with its output. Sets
# CHECK_ERR to what it wrote on standard error.
function(check_with tool package)
  find_program(program_${tool} ${tool})
  if(NOT program_${tool})
    message(FATAL_ERROR "${tool} not found (package ${package}; scripts/setup.sh test installs it)")
  endif()
  execute_process(COMMAND ${program_${tool}} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} failed (${rc}):\n${out}${err}")
  endif()
  set(CHECK_ERR "${err}" PARENT_SCOPE)
endfunction()

# Renders a manual page as lintian does; any warning fails.
function(check_man_page page)
  set(ENV{LC_ALL} C.UTF-8)
  set(ENV{MANROFFSEQ} "")
  set(ENV{MANWIDTH} 80)
  check_with(man man-db --warnings -E UTF-8 -l -Tutf8 -Z ${PREFIX}/${page})
  if(NOT CHECK_ERR STREQUAL "")
    message(FATAL_ERROR "${page} renders with warnings:\n${CHECK_ERR}")
  endif()
endfunction()

check_man_page(${man}/quillomat.1.gz)
if(GUI)
  check_files(${desktop})
  check_with(desktop-file-validate desktop-file-utils
    ${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${app}.desktop)
  check_with(appstreamcli appstream validate --no-net --pedantic
    ${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/${app}.metainfo.xml)
  check_man_page(${man}/QuillomatPro4.1.gz)
else()
  foreach(file IN LISTS desktop)
    if(EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "installed without the desktop program: ${file}")
    endif()
  endforeach()
endif()

file(RENAME ${PREFIX} ${MOVED})
run_quillomat(${MOVED} mosaic ${MOVED}/${data}/astronaut.png -o ${MOVED}/mosaic.png
  --set SizeBar=2 --seed 1)
if(NOT RC EQUAL 0)
  message(FATAL_ERROR "the installed quillomat failed (${RC}): ${ERR}")
endif()
file(SIZE ${MOVED}/mosaic.png size)
if(size LESS 10000)
  message(FATAL_ERROR "the installed quillomat wrote ${size} bytes only")
endif()

# The completion as bash-completion loads it (from XDG_DATA_DIRS, on first use), asked for a
# command, a control name after --set and a picture.
file(WRITE ${MOVED}/pic.PNG "")
set(script [=[
source /usr/share/bash-completion/bash_completion
_completion_loader quillomat
complete -p quillomat
ask() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _quillomat; echo "${COMPREPLY[*]}"; }
ask quillomat mos
ask quillomat mosaic --set CircRad
ask quillomat mosaic pic
ask quillomat mosaic --sty
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${MOVED}/${CMAKE_INSTALL_DATADIR}
    "PATH=${MOVED}/${CMAKE_INSTALL_BINDIR}:$ENV{PATH}" bash -c "${script}"
  WORKING_DIRECTORY ${MOVED}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(wanted "complete -F _quillomat quillomat\nmosaic\nCircRadBar=\npic.PNG\n--style\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL wanted)
  message(FATAL_ERROR "the bash completion (${rc}) answered:\n${out}${err}\ninstead of:\n${wanted}")
endif()

file(REMOVE ${MOVED}/${data}/sample.txt)
run_quillomat(${MOVED} mosaic ${MOVED}/${data}/astronaut.png -o ${MOVED}/again.png)
if(NOT RC EQUAL 1 OR NOT ERR MATCHES "${MOVED}/${data}/sample.txt: the bundled sample text is missing")
  message(FATAL_ERROR "without its sample text (${RC}): ${ERR}")
endif()
file(REMOVE_RECURSE ${MOVED})
