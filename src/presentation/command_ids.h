// The program's command ids. A button's caption is the UI text whose id equals
// its command id, so the ids are shared by the widgets that send them and the
// captions computed without widgets.
#ifndef PXVIEW_PRESENTATION_COMMAND_IDS_H_
#define PXVIEW_PRESENTATION_COMMAND_IDS_H_

namespace px {

// The commands the view, its bars and the frame exchange.
constexpr int kCommandNext = 2002;
constexpr int kCommandScreenMode = 2005;  // toggles full screen and normal mode
constexpr int kCommandCancel = 2008;
constexpr int kCommandBack = 2009;
constexpr int kCommandNormalScreen = 2013;  // an input field took the focus
constexpr int kCommandFullScreen = 2014;
constexpr int kCommandShowDetails = 2016;

// The media commands of the page's capture buttons.
constexpr int kCommandRecord = 2017;
constexpr int kRecorderControlId = 2018;
constexpr int kCommandClock = 2020;
constexpr int kCommandPhoto = 2030;
constexpr int kCommandVideo = 2035;

}  // namespace px

#endif  // PXVIEW_PRESENTATION_COMMAND_IDS_H_
