# sendview shows the post dialog: the counter over the limit, the phone's panel lifted by each
# keyboard hide, the tablet turned, an empty post refused, a post sent with the picture.
add_test(NAME sendview.help COMMAND zelvo_sendview --help)
set_tests_properties(sendview.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: zelvo_sendview")
string(REPEAT "挖" 141 ZELVO_SENDVIEW_OVER)
add_test(NAME sendview.over-the-limit COMMAND zelvo_sendview --text "" --type ${ZELVO_SENDVIEW_OVER} --press send)
set_tests_properties(sendview.over-the-limit PROPERTIES
  PASS_REGULAR_EXPRESSION "count: -1 red\nsend: disabled\nshown: yes\n" FAIL_REGULAR_EXPRESSION "mb[0-9]+ send")
add_test(NAME sendview.keyboard-lifts-panel
  COMMAND zelvo_sendview --type a --hide-keyboard --type b --hide-keyboard)
set_tests_properties(sendview.keyboard-lifts-panel PROPERTIES
  PASS_REGULAR_EXPRESSION "\npanelView: 0 -102 320 664\n")
add_test(NAME sendview.tablet-landscape COMMAND zelvo_sendview --device tablet --orientation 3)
set_tests_properties(sendview.tablet-landscape PROPERTIES
  PASS_REGULAR_EXPRESSION "view: 224 282 320 480 turn 1.570796\npanelView: 16 73 288 335\n")
add_test(NAME sendview.rotate-phone568 COMMAND zelvo_sendview --device phone568 --orientation 4 --rotate 1)
set_tests_properties(sendview.rotate-phone568 PROPERTIES
  PASS_REGULAR_EXPRESSION "\ncontentTextView: 119 104 168 123\n.*\nactorKIVImgView: 89 0 77 108\n")
add_test(NAME sendview.empty-refused COMMAND zelvo_sendview --text "" --press send)
set_tests_properties(sendview.empty-refused PROPERTIES
  PASS_REGULAR_EXPRESSION "count: 140 grey\nsend: enabled\n.*alert [^\n]+ \\| [^\n]+ \\| [^\n]+\n"
  FAIL_REGULAR_EXPRESSION "mb[0-9]+ send")
add_test(NAME sendview.posts
  COMMAND zelvo_sendview --text "Digging %s" --level LEVEL --press send --press close
          --png ${ZELVO_TEST_OUTPUT_DIR}/sendview-phone.png)
set_tests_properties(sendview.posts PROPERTIES
  PASS_REGULAR_EXPRESSION "shown: no\n.*mb1 send Digging Level \\| image 320x480\n.*delegate didDisappear")
add_test(NAME sendview.refuses.bad-device COMMAND zelvo_sendview --device watch)
set_tests_properties(sendview.refuses.bad-device PROPERTIES WILL_FAIL TRUE)
add_test(NAME sendview.refuses.bad-orientation COMMAND zelvo_sendview --rotate 5)
set_tests_properties(sendview.refuses.bad-orientation PROPERTIES WILL_FAIL TRUE)
