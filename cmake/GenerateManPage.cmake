# Writes the manual page of tarvela-cli from the program's own help, so the
# two never disagree: every command line of `tarvela-cli help` becomes an
# entry of COMMANDS, and the rest of the page states what holds for all
# commands (language, exit status, passphrases, privacy).
#
# cmake -DCLI=<tarvela-cli> -DOUTPUT=<tarvela-cli.1.gz> -DVERSION=<x.y.z> -P GenerateManPage.cmake
cmake_policy(VERSION 3.25)

foreach(variable CLI OUTPUT VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "GenerateManPage.cmake needs -D${variable}=…")
  endif()
endforeach()

execute_process(COMMAND "${CLI}" help
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE help)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} help failed (${status}): ${help}")
endif()
string(APPEND help "${out}")

# Text for roff: backslashes escaped, hyphens as minus signs (so that options
# copied from the page work), a leading dot or quote neutralised.
function(roff_text text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The command lines are the indented lines after "commands:". (Lines are
# taken one by one with string(FIND): as list items, their brackets and
# semicolons would be read as list syntax.)
set(commands "")
set(in_commands FALSE)
set(rest "${help}\n")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(SUBSTRING "${rest}" ${next} -1 rest)
  if(line MATCHES "^commands:")
    set(in_commands TRUE)
  elseif(in_commands AND line MATCHES "^  +([a-z]+)(.*)$")
    set(name "${CMAKE_MATCH_1}")
    string(STRIP "${line}" usage)
    roff_text("${usage}" usage)
    string(APPEND commands ".TP\n.B ${name}\n${usage}\n")
  endif()
endwhile()
if(commands STREQUAL "")
  message(FATAL_ERROR "${CLI} help lists no commands:\n${help}")
endif()

set(page [=[.TH TARVELA\-CLI 1 "" "Tarvela @VERSION@" "User Commands"
.SH NAME
tarvela\-cli \- reduce documents for AI chat assistants, protect personal data and restore it
.SH SYNOPSIS
.B tarvela\-cli
[\fB\-\-lang\fR \fBen\fR|\fBit\fR]
.I COMMAND
[\fIOPTIONS\fR] \fIFILE\fR...
.SH DESCRIPTION
.B tarvela\-cli
is the engine of the Tarvela desktop program, from a terminal. It reads PDF
(scanned pages are recognised with OCR), DOCX, plain\-text and Markdown files,
reduces them to one compact Markdown text with token counts before and after,
replaces Italian personal data by placeholders such as [PERSONA_1] while keeping
the correspondence in a passphrase\-encrypted map file, and puts the real values
back into an assistant's reply.
.PP
Everything happens on this computer: no document, name or map is sent anywhere.
.PP
Results go to standard output or to the file given with \fB\-o\fR; messages and
token figures go to standard error.
.SH OPTIONS
.TP
.BR \-\-lang " " en | it
The language of messages (English by default).
.SH COMMANDS
@COMMANDS@.TP
.B help
Lists every command with its options.
.SH PASSPHRASES
Passphrases of map files are read from the file given with
\fB\-\-passphrase\-file\fR, or from the terminal without echo; never from the
command line.
.SH EXIT STATUS
.TP
.B 0
Success.
.TP
.B 1
The document failed; the message says why, as the desktop program would.
.TP
.B 2
Wrong usage.
.SH FILES
.TP
.I /usr/share/doc/tarvela/THIRD\-PARTY\-NOTICES.md
The third\-party software and data Tarvela contains or uses, with their licences.
]=])
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@COMMANDS@" "${commands}" page "${page}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
get_filename_component(plain_name "${plain}" NAME)
file(WRITE "${folder}/${plain_name}" "${page}")
file(ARCHIVE_CREATE OUTPUT "${OUTPUT}" PATHS "${folder}/${plain_name}" FORMAT raw COMPRESSION GZip
     COMPRESSION_LEVEL 9 MTIME 0)
