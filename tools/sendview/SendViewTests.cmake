# sendview shows the post dialog: the counter over the limit, the phone's panel lifted by each
# keyboard hide, the tablet turned, an empty post refused, a post sent with the picture.
zelvo_add_checked_test(NAME sendview.help COMMAND zelvo_sendview --help PASS "usage: zelvo_sendview")
string(REPEAT "挖" 141 ZELVO_SENDVIEW_OVER)
zelvo_add_checked_test(NAME sendview.over-the-limit COMMAND zelvo_sendview --text "" --type ${ZELVO_SENDVIEW_OVER} --press send
  PASS "count: -1 red\nsend: disabled\nshown: yes\n" FAIL "mb[0-9]+ send")
zelvo_add_checked_test(NAME sendview.keyboard-lifts-panel
  COMMAND zelvo_sendview --type a --hide-keyboard --type b --hide-keyboard
  PASS "\npanelView: 0 -102 320 664\n")
zelvo_add_checked_test(NAME sendview.tablet-landscape COMMAND zelvo_sendview --device tablet --orientation 3
  PASS "view: 224 282 320 480 turn 1.570796\npanelView: 16 73 288 335\n")
zelvo_add_checked_test(NAME sendview.rotate-phone568 COMMAND zelvo_sendview --device phone568 --orientation 4 --rotate 1
  PASS "\ncontentTextView: 119 104 168 123\n.*\nactorKIVImgView: 89 0 77 108\n")
zelvo_add_checked_test(NAME sendview.empty-refused COMMAND zelvo_sendview --text "" --press send
  PASS "count: 140 grey\nsend: enabled\n.*alert [^\n]+ \\| [^\n]+ \\| [^\n]+\n" FAIL "mb[0-9]+ send")
zelvo_add_checked_test(NAME sendview.posts
  COMMAND zelvo_sendview --text "Digging %s" --level LEVEL --press send --press close
          --png ${ZELVO_TEST_OUTPUT_DIR}/sendview-phone.png
  PASS "shown: no\n.*mb1 send Digging Level \\| image 320x480\n.*delegate didDisappear")
zelvo_add_checked_test(NAME sendview.refuses.bad-device COMMAND zelvo_sendview --device watch STATUS 2)
zelvo_add_checked_test(NAME sendview.refuses.bad-orientation COMMAND zelvo_sendview --rotate 5 STATUS 2)
# Drawn: the send button's art where its frame is, and the picture over everything once enlarged.
zelvo_add_checked_test(NAME sendview.draws-send COMMAND zelvo_sendview --probe 245,266
  PASS "pixel 245,266: 247 140 33\n")
zelvo_add_checked_test(NAME sendview.draws-enlarged COMMAND zelvo_sendview --press image --probe 245,266
  PASS "pixel 245,266: 107 73 50\n")
