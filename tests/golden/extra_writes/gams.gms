*
* In what follows, any part of a line beginning with !
* is treated as a comment.
* [This is the HOLVARD comment style.]
*
 
$offeolcom
$eolcom !
 

 ! This file was created <date> by the program
 !  <program>
 ! which accesses some of the routines in the HOLVARD software release
 !  <HOLVARD Release 12.0.000   September 2018>
 

PARAMETER FLOW(SRCIND,COMDST)   /
 
"dom_i1"."c1_hou"    0.100000000000E+01
"imp_i1"."c1_hou"    0.200000000000E+01
"dom_i2"."c1_hou"    0.300000000000E+01
"imp_i2"."c1_hou"    0.400000000000E+01
"dom_i1"."c2_hou"    0.500000000000E+01
"imp_i1"."c2_hou"    0.600000000000E+01
"dom_i2"."c2_hou"    0.700000000000E+01
"imp_i2"."c2_hou"    0.800000000000E+01
"dom_i1"."c1_exp"    0.900000000000E+01
"imp_i1"."c1_exp"    0.100000000000E+02
"dom_i2"."c1_exp"    0.110000000000E+02
"imp_i2"."c1_exp"    0.120000000000E+02
"dom_i1"."c2_exp"    0.130000000000E+02
"imp_i1"."c2_exp"    0.140000000000E+02
"dom_i2"."c2_exp"    0.150000000000E+02
"imp_i2"."c2_exp"    0.160000000000E+02

/;
