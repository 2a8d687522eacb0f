// A feed and a record the window tests share; the feeds they read are the golden corpus's.
#pragma once

#include <string>

#include "core/records.hpp"

namespace rssex::window::testing_support {

// A text that no format recognises.
inline const std::string kNotAFeed = "<?xml version=\"1.0\"?>\n<note><to>nobody</to></note>\n";

// An RSS 2.0 record that fills every field the browser shows.
inline Typ_RSS20Info fullRss20Record() {
    Typ_RSS20Info info;
    info.title = u"港町だより";
    info.link = u"http://minato.example.jp/";
    // The CR LF splits this text over two lines, the same form of line break in which the
    // fixture's data() reads Text2.
    info.description = u"港町の\r\n小さなニュース";
    info.language = u"ja";
    info.copyright = u"Copyright 2024 港町";
    info.managingEditor = u"editor@minato.example.jp";
    info.webMaster = u"web@minato.example.jp";
    info.pubDate = u"Sat, 18 May 2024 09:00:00 +0900";
    // The hour has one digit here (9:30:00) but two in pubDate above (09:00:00), so the record
    // carries both spellings.
    info.lastBuildDate = u"Sat, 18 May 2024 9:30:00 +0900";
    // The count comes first and must match the list: 3 for three names. The items' categories
    // below keep the same rule with 1 and 2.
    info.category = {3, {u"地域", u"港", u"天気"}, u"http://minato.example.jp/cat"};
    info.generator = u"手書き";
    info.docs = u"http://blogs.law.harvard.edu/tech/rss";
    info.cloud = {u"rpc.example.jp", u"80", u"/RPC2", u"pingMe", u"soap"};
    info.ttl = u"60";
    info.image = {
        u"http://minato.example.jp/logo.png", u"港町だより", u"http://minato.example.jp/", u"88", u"31", u"ロゴ"};
    info.rating = u"(PICS-1.1)";
    info.textinput = {u"検索", u"サイト内検索", u"q", u"http://minato.example.jp/search"};
    info.skipHours[5] = true;
    info.skipHours[23] = true;
    info.skipDays[6] = true;

    Typ_RSS20Item first;
    first.title = u"朝市のお知らせ";
    first.link = u"http://minato.example.jp/2024/05/asaichi.html";
    first.description = u"毎週土曜日の朝市です。";
    first.author = u"ichi@minato.example.jp";
    first.comments = u"http://minato.example.jp/2024/05/asaichi.html#comments";
    first.pubDate = u"Fri, 17 May 2024 18:00:00 +0900";
    first.enclosure = {u"http://minato.example.jp/asaichi.mp3", u"12345", u"audio/mpeg"};
    // In RSS 2.0 the second value tells whether the guid is a permanent link: true here, where it
    // repeats the item's link, false for the second item, whose guid is no address.
    first.guid = {u"http://minato.example.jp/2024/05/asaichi.html", u"true"};
    first.source = {u"港町組合", u"http://kumiai.example.jp/rss.xml"};
    first.category = {1, {u"行事"}, u""};

    // Sets only title, link, guid and category, so the list holds a full item and a sparse one.
    Typ_RSS20Item second;
    second.title = u"灯台の一般公開";
    second.link = u"http://minato.example.jp/2024/05/toudai.html";
    second.guid = {u"minato-2024-05-toudai", u"false"};
    second.category = {2, {u"灯台", u"見学"}, u"http://minato.example.jp/tags"};

    // Must equal the number of items listed below, which are copied in: finish first and second
    // before this step.
    info.itemCount = 2;
    info.items = {first, second};
    return info;
}

}  // namespace rssex::window::testing_support
