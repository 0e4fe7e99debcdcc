# SPDX-License-Identifier: MIT
# Writes the section 3 manual pages, subrf(3) and one for each entry point,
# from their templates in man/ and the header's own comments, so that the
# header and the pages cannot drift apart:
#   cmake -DHEADER=subrf.h -DTEMPLATES=man -DVERSION=1.5.0 -DOUT_DIR=dir -P subrf_manpage3.cmake
file(READ "${HEADER}" header)

# The text of the last comment that ends before `anchor`, as roff.
function(comment_before anchor out)
  string(FIND "${header}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${anchor}' in ${HEADER}")
  endif()
  string(SUBSTRING "${header}" 0 ${at} before)
  string(FIND "${before}" "/*" open REVERSE)
  string(SUBSTRING "${before}" ${open} -1 block)
  string(FIND "${block}" "*/" close)
  math(EXPR length "${close} - 2")
  string(SUBSTRING "${block}" 2 ${length} text)
  to_roff("${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Comment lines to roff: the leading " * " goes, a blank line starts a
# paragraph, and backslashes, minus signs and leading dots are escaped.
function(to_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "\n[ ]*\\*[ ]?" "\n" text "\n${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n[ \t]*\n" "\n.PP\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The file's own comment: the one after the licence line.
string(FIND "${header}" "#ifndef SUBRF_H" guard)
string(SUBSTRING "${header}" 0 ${guard} preamble)
string(FIND "${preamble}" "/* subrf:" open)
string(SUBSTRING "${preamble}" ${open} -1 preamble)
string(FIND "${preamble}" "*/" close)
math(EXPR length "${close} - 2")
string(SUBSTRING "${preamble}" 2 ${length} NOTES)
string(REGEX REPLACE "^ subrf: [^\n]*\n[ ]*\\*[ ]*\n" "" NOTES "${NOTES}")
to_roff("${NOTES}" NOTES)

comment_before("SUBRF_API float _redupif(float x);" REDUPIF)
comment_before("SUBRF_API float _ctansf(subrf_complex_float z);" CTANSF)
comment_before("SUBRF_API void _cchshf(float x, float *cosh_x, float *sinh_x);" CCHSHF)
comment_before("#define SUBRF_VERSION_MAJOR" VERSION_TEXT)
comment_before("#if !defined(SUBRF_NO_VECTOR_VARIANTS)" VECTOR_VARIANTS)
comment_before("/* result[i] = _redupif(x[i]). */" ARRAYS)
comment_before("SUBRF_API void subrf_redupif_array(size_t n, const float *x, float *result);" REDUPIF_ARRAY)
comment_before("SUBRF_API void subrf_ctansf_array(size_t n, const float *z, float *result);" CTANSF_ARRAY)
comment_before("SUBRF_API void subrf_cchshf_array(size_t n, const float *x, float *cosh_x, float *sinh_x);" CCHSHF_ARRAY)
comment_before("inline void subrf_redupif_array(std::span<const float> x" SPANS)

foreach(page subrf _redupif _ctansf _cchshf subrf_redupif_array subrf_ctansf_array subrf_cchshf_array)
  file(READ "${TEMPLATES}/${page}.3.in" template)
  # The template's licence line is the source's, not the page's.
  string(REGEX REPLACE "^[.]\\\\\" SPDX-License-Identifier: MIT\n" "" template "${template}")
  string(CONFIGURE "${template}" text @ONLY)
  file(WRITE "${OUT_DIR}/${page}.3" "${text}")
endforeach()
