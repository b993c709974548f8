#!/bin/sh
# Writes an upload file of N value records (and N/10 time records) in the
# layout bench_upload_export reads: make_upload.sh 2600000 > /tmp/upload121.txt (121.7 MB)
exec awk -v n="${1:-2600000}" 'BEGIN {
  ORS = "\r\n"
  print "0"; print "SURVEY_VALUE_TABLE"; print "5"
  print "SURVEY_ID"; print "10"; print "COMPANY_ID"; print "10"; print "NODE_ID"; print "10"
  print "NOTES_ID"; print "10"; print "WERT"; print "10"; print n
  for (r = 0; r < n; r++) { print "S1"; print "C1"; print 100 + r % 50; print "00A1B2_" int(r / 50); print "answer " r }
  t = int(n / 10)
  print "teilnahmezeit"; print "5"
  print "company_id"; print "10"; print "survey_id"; print "10"; print "member_id"; print "10"
  print "aufrufzeit"; print "10"; print "dauer"; print "10"; print t
  for (r = 0; r < t; r++) { print "C1"; print "S1"; print "00A1B2_" r; print "1282651200000"; print "95500" }
}'
