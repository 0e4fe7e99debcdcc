# SPDX-License-Identifier: MIT
# Writes the section 3 manual page of the routines from the header's own
# comments, so that the two cannot drift apart:
#   cmake -DHEADER=subrf.h -DVERSION=1.3.0 -DOUT=subrf.3 -P subrf_manpage3.cmake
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
string(SUBSTRING "${preamble}" 2 ${length} notes)
string(REGEX REPLACE "^ subrf: [^\n]*\n[ ]*\\*[ ]*\n" "" notes "${notes}")
to_roff("${notes}" notes)

comment_before("SUBRF_API float _redupif(float x);" redupif)
comment_before("SUBRF_API float _ctansf(subrf_complex_float z);" ctansf)
comment_before("SUBRF_API void _cchshf(float x, float *cosh_x, float *sinh_x);" cchshf)
comment_before("#define SUBRF_VERSION_MAJOR" version_text)
comment_before("#if !defined(SUBRF_NO_VECTOR_VARIANTS)" vector_variants)
comment_before("/* result[i] = _redupif(x[i]). */" arrays)
comment_before("SUBRF_API void subrf_redupif_array(size_t n, const float *x, float *result);" redupif_array)
comment_before("SUBRF_API void subrf_ctansf_array(size_t n, const float *z, float *result);" ctansf_array)
comment_before("SUBRF_API void subrf_cchshf_array(size_t n, const float *x, float *cosh_x, float *sinh_x);" cchshf_array)

file(WRITE "${OUT}" ".\\\" Generated from subrf.h; do not edit.
.TH SUBRF 3 \"\" \"subrf ${VERSION}\" \"Library Functions Manual\"
.SH NAME
_redupif, _ctansf, _cchshf, subrf_redupif_array, subrf_ctansf_array, subrf_cchshf_array \\- bit\\-exact single\\-precision support routines for complex functions
.SH LIBRARY
subrf (\\fIlibsubrf\\fP, \\fI\\-lsubrf\\fP)
.SH SYNOPSIS
.nf
.B #include <subrf.h>
.PP
.BI \"float _redupif(float \" x );
.BI \"float _ctansf(float _Complex \" z );
.BI \"void _cchshf(float \" x \", float *\" cosh_x \", float *\" sinh_x );
.PP
.BI \"void subrf_redupif_array(size_t \" n \", const float *\" x \", float *\" result );
.BI \"void subrf_ctansf_array(size_t \" n \", const float *\" z \", float *\" result );
.BI \"void subrf_cchshf_array(size_t \" n \", const float *\" x \", float *\" cosh_x \", float *\" sinh_x );
.PP
C++ also:
.BI \"float _ctansf(std::complex<float> \" z );
and, from C++20, the arrays over std::span (std::complex<float> for the tangent).
.fi
.SH DESCRIPTION
.SS _redupif
${redupif}
.SS _ctansf
${ctansf}
.SS _cchshf
${cchshf}
.SS Arrays
${arrays}
.PP
subrf_redupif_array: ${redupif_array}
.PP
subrf_ctansf_array: ${ctansf_array}
.PP
subrf_cchshf_array: ${cchshf_array}
.SS Vector variants
${vector_variants}
.SH VERSIONS
${version_text}
.SH NOTES
${notes}
.SH SEE ALSO
.BR subrf (1)
")
