<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ArchivePreview</name>
    <message>
        <source>zip 書庫として開けないか、目録が壊れています</source>
        <translation>Cannot be opened as a zip archive, or its directory is damaged</translation>
    </message>
    <message>
        <source>中身が目録と食い違っているか、重なり合っているか、書庫の外にはみ出しています</source>
        <translation>Its contents disagree with its directory, overlap, or run past the end of the archive</translation>
    </message>
    <message>
        <source>読み込めるファイルではありません</source>
        <translation>Not a file that can be read</translation>
    </message>
    <message>
        <source>%1 MB を超えるため表示しません</source>
        <translation>Larger than %1 MB: not shown</translation>
    </message>
    <message>
        <source>安全に取り出せない名前か、暗号化されています</source>
        <translation>Its name cannot be extracted safely, or it is encrypted</translation>
    </message>
    <message>
        <source>データが壊れています</source>
        <translation>Its data is damaged</translation>
    </message>
    <message>
        <source>対応していない圧縮方式です</source>
        <translation>Compressed in a method that is not supported</translation>
    </message>
    <message>
        <source>おやつ</source>
        <translation>snack</translation>
    </message>
    <message>
        <source>部屋</source>
        <translation>room</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>treasure</translation>
    </message>
    <message>
        <source>ゲスト</source>
        <translation>guest</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>new</translation>
    </message>
    <message>
        <source>同一</source>
        <translation>same</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>replaces</translation>
    </message>
    <message>
        <source>Ostrilo が書いたものではありません</source>
        <translation>not written by Ostrilo</translation>
    </message>
    <message>
        <source>%1 番の解凍 %2 %3</source>
        <translation>run %1 %2 %3</translation>
    </message>
    <message>
        <source>解凍できます</source>
        <translation>Can be extracted</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>テキストではありません</source>
        <translation>Not a text</translation>
    </message>
    <message>
        <source>書庫にこの名前の項目はありません</source>
        <translation>The archive has no entry of this name</translation>
    </message>
    <message>
        <source>設定ファイル %1 を読み込めません（%2）</source>
        <translation>Cannot read the settings file %1 (%2)</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>copy</translation>
    </message>
</context>
<context>
    <name>Boxes</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>履歴が使えないため、元のファイルを残さずに置き換えることになります。置き換えますか？</source>
        <translation>The history cannot be used, so the file there would be replaced without keeping its old contents. Replace it?</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>--undo には --history が表示する回の番号を付けてください</source>
        <translation>--undo needs a run number, as --history prints it</translation>
    </message>
    <message>
        <source>不明なオプションです: %1</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 は一緒に使えません</source>
        <translation>%1 cannot be combined</translation>
    </message>
    <message>
        <source> と </source>
        <translation> and </translation>
    </message>
    <message>
        <source>%1 にはアーカイブを指定できません</source>
        <translation>%1 takes no archives</translation>
    </message>
    <message>
        <source>--preview にはアーカイブ1つと、多くて1つの項目名を指定します</source>
        <translation>--preview takes one archive and at most one entry name</translation>
    </message>
    <message>
        <source>--remove には削除するファイルを指定します</source>
        <translation>--remove needs the files to remove</translation>
    </message>
    <message>
        <source>--force は --remove と一緒に使います</source>
        <translation>--force goes with --remove</translation>
    </message>
    <message>
        <source>使い方: ostrilo [アーカイブ...]
        ostrilo --history | --undo N
        ostrilo --preview アーカイブ [項目]
        ostrilo --installed | --remove [--force] ファイル...
        ostrilo --find-postpet
        ostrilo --version | --help

Ostriloのウィンドウを開きます。ここに書いたアーカイブは、ウィンドウが開くと
一覧で選んだときと同じように、1回の解凍で検査し、一覧にし、解凍します。
解凍はどれも履歴に残り、書き込んだものを元に戻せます。

  --history  履歴を新しい回から表示して終了します: 回の番号、日時と
             アーカイブ、続いて書き込んだファイルを1行ずつ
  --undo N   回 N を元に戻します: 置き換えたファイルは元の内容に戻し、
             作ったファイルは削除します。その回のファイルがすべて
             戻ったときだけ 0 で終了します
  --preview アーカイブ
             アーカイブの項目を1行ずつ表示します: 名前、種別とフォルダ
             (プラグインでなければ -)、解凍したときの結果 (新規、同一、
             置換) と、そのファイルを書いた回。アーカイブを受け付ける
             ときだけ 0 で終了します
  --preview アーカイブ 項目
             アーカイブのそのテキスト項目を UTF-8 にして表示します
  --installed
             PostPet のフォルダのファイルを1行ずつ表示します: 種別、
             フォルダ、名前、状態 (導入時のまま、変更あり、Ostrilo以外)
             と、そのファイルを書いた回の番号
  --remove ファイル...
             ファイルを削除します。解凍したときのままのファイルは、
             その解凍が置き換えたファイルに戻します。削除は履歴に
             1回として残り、--undo で元に戻せます。すべて削除したときだけ
             0 で終了します
  --force    --remove で、解凍の後で変更されたファイルや Ostrilo が
             書いたのではないファイルも削除します
  --find-postpet
             Wine の中の PostPet フォルダを1行ずつ表示します: ツール、
             プレフィックス、Linux のパス、Windows のパス (タブ区切り)。
             見つかったときだけ 0 で終了します
  --version  版を表示して終了します
  --help     この使い方を表示して終了します
</source>
        <translation>Usage: ostrilo [ARCHIVE...]
       ostrilo --history | --undo N
       ostrilo --preview ARCHIVE [ENTRY]
       ostrilo --installed | --remove [--force] FILE...
       ostrilo --find-postpet
       ostrilo --version | --help

Opens the Ostrilo window. Archives named here are checked, listed and
extracted in one run once the window is open, as if chosen in its list.
Every run is kept in a history, so that what it wrote can be taken back.

  --history  print the history, newest run first: the run&apos;s number, its
             time and archives, then each file it wrote, and exit
  --undo N   take run N back: files it replaced get their old contents,
             files it created are removed; exits with 0 only when every
             file of the run is taken back
  --preview ARCHIVE
             print each entry of the archive: its name, its kind and folder
             (- for no plug-in), and what extracting it would do there:
             new, same or replaces, with the run that wrote the file there;
             exits with 0 only when the archive would be accepted
  --preview ARCHIVE ENTRY
             print that text entry of the archive, decoded to UTF-8
  --installed
             print each file of the PostPet folder: its kind, folder, name,
             state (as installed, changed, not Ostrilo&apos;s) and the number
             of the run that wrote it
  --remove FILE...
             remove the files; a file as its run left it goes back to the
             file that run replaced. The removal is kept in the history as
             a run, and --undo takes it back; exits with 0 only when every
             file is removed
  --force    with --remove, remove files changed since their run or not
             written by Ostrilo as well
  --find-postpet
             print each PostPet folder found inside Wine prefixes: the tool,
             the prefix, the Linux path and the Windows path, separated by
             tabs; exits with 0 only when any was found
  --version  print the version and exit
  --help     print this usage and exit
</translation>
    </message>
</context>
<context>
    <name>ExtractionRun</name>
    <message>
        <source>UNZIP32.DLLがロードできません</source>
        <translation>The archiver library libunzip32.so cannot be loaded</translation>
    </message>
    <message>
        <source>UNZIP32.DLLが使用中です</source>
        <translation>The archiver library libunzip32.so is busy</translation>
    </message>
    <message>
        <source>サポートしないファイルです</source>
        <translation>This file is not supported</translation>
    </message>
    <message>
        <source>解凍しました</source>
        <translation>Extracted</translation>
    </message>
    <message>
        <source>解凍に失敗しました</source>
        <translation>The extraction failed</translation>
    </message>
    <message>
        <source>おやつの複製に失敗しました</source>
        <translation>The snack could not be copied</translation>
    </message>
    <message>
        <source>使用できない文字を含むファイル名です</source>
        <translation>The file name holds a character that cannot be used</translation>
    </message>
    <message>
        <source>ＰｏｓｔＰｅｔフォルダが見つかりません</source>
        <translation>The PostPet folder cannot be found</translation>
    </message>
    <message>
        <source>元のファイルを残せないため複製しませんでした</source>
        <translation>The file there could not be kept, so the snack was not copied</translation>
    </message>
    <message>
        <source>元のファイルを残せないため解凍しませんでした</source>
        <translation>The file there could not be kept, so it was not extracted</translation>
    </message>
    <message>
        <source>履歴に記録できないため複製しませんでした</source>
        <translation>The history cannot record it, so the snack was not copied</translation>
    </message>
    <message>
        <source>履歴に記録できないため解凍しませんでした</source>
        <translation>The history cannot record it, so it was not extracted</translation>
    </message>
    <message>
        <source>読み込めないファイルです</source>
        <translation>This file cannot be read</translation>
    </message>
    <message>
        <source>まだ書き込み中のファイルです</source>
        <translation>This file is still being written</translation>
    </message>
    <message>
        <source>確認した後に書庫が変更されたため解凍しませんでした</source>
        <translation>Not extracted: the archive was changed after it was checked</translation>
    </message>
    <message>
        <source>解凍している間に書庫が変更されました。書いたファイルを確かめてください</source>
        <translation>The archive was changed while it was being extracted. Check the file that was written</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>ﾌｧｲﾙが見つかりません</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>不正なﾌｧｲﾙ名です</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙへのｱｸｾｽが拒否されました</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙの末尾以降を読み込みました</source>
        <translation>Read beyond end of file</translation>
    </message>
    <message>
        <source>ﾃﾞｨｽｸがいっぱいです</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>入力値が数値ではありません</source>
        <translation>Invalid numeric input</translation>
    </message>
    <message>
        <source>I/O ｴﾗｰ (%1)</source>
        <translation>I/O error (%1)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は数値ではありません</source>
        <translation>&apos;%1&apos; is not a number</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 は開けません</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>ｽﾄﾘｰﾑへの書き込みｴﾗｰ</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を作成できません</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; のﾃﾞｰﾀ型が不正です</source>
        <translation>&apos;%1&apos; has an invalid data type</translation>
    </message>
    <message>
        <source>不明なｴﾗｰ</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>&apos;%1&apos; の取得に失敗しました</source>
        <translation>Reading &apos;%1&apos; failed</translation>
    </message>
    <message>
        <source>&apos;%1&apos; の設定に失敗しました（%2）</source>
        <translation>Storing &apos;%1&apos; failed (%2)</translation>
    </message>
    <message>
        <source>設定ファイル %1 は他のプログラムが使用中です。空き次第、最後に入力された値を書き込みます</source>
        <translation>The settings file %1 is in use by another program. The values entered last will be written as soon as it is free</translation>
    </message>
    <message>
        <source>%1 は他のプログラムが使用中です</source>
        <translation>%1 is in use by another program</translation>
    </message>
    <message>
        <source>フォルダ %1 は新しいファイルを作れず、%2 の書き換えが途中で止まった時に元へ戻す印も付けられません</source>
        <translation>The folder %1 takes no new file, and %2 cannot carry the mark that would undo a rewrite cut short</translation>
    </message>
</context>
<context>
    <name>FileListBox</name>
    <message>
        <source>%1（書き込み中）</source>
        <translation>%1 (still being written)</translation>
    </message>
</context>
<context>
    <name>FindPostPet</name>
    <message>
        <source>時間内に探し終えられなかったフォルダがあります</source>
        <translation>Some folders could not be searched in the time allowed</translation>
    </message>
</context>
<context>
    <name>GraphicalDisplay</name>
    <message>
        <source>画面が必要です。DISPLAY にも WAYLAND_DISPLAY にも指定がありません</source>
        <translation>needs a graphical display; none is named in DISPLAY or WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>画面が必要です。指定された画面を開けませんでした</source>
        <translation>needs a graphical display; the one named could not be opened</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>履歴が使用できません</source>
        <translation>The history is unavailable</translation>
    </message>
    <message>
        <source>元に戻し済み</source>
        <translation>undone</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>replaced</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>new</translation>
    </message>
    <message>
        <source>元に戻しました</source>
        <translation>Undone</translation>
    </message>
    <message>
        <source>削除しました</source>
        <translation>Removed</translation>
    </message>
    <message>
        <source>後の解凍で置き換えられているため、そのままにしました</source>
        <translation>Left as it is: a later run replaced it</translation>
    </message>
    <message>
        <source>解凍の後で変更されているため、そのままにしました</source>
        <translation>Left as it is: changed since the run</translation>
    </message>
    <message>
        <source>既に元に戻してあります</source>
        <translation>Already undone</translation>
    </message>
    <message>
        <source>元に戻せませんでした (%1)</source>
        <translation>Could not undo (%1)</translation>
    </message>
    <message>
        <source>元に戻せなかったファイルがあります</source>
        <translation>Some files could not be undone</translation>
    </message>
    <message>
        <source>履歴の使用量：%1</source>
        <translation>Space used by the history: %1</translation>
    </message>
    <message>
        <source>履歴に %1 番の解凍はありません</source>
        <translation>The history has no run %1</translation>
    </message>
    <message>
        <source>%1 番の解凍は既に元に戻してあります</source>
        <translation>Run %1 was already undone</translation>
    </message>
    <message>
        <source>履歴に解凍の記録はありません</source>
        <translation>The history has no runs</translation>
    </message>
    <message>
        <source>出力を書き込めません (%1)</source>
        <translation>Cannot write the output (%1)</translation>
    </message>
    <message>
        <source>削除した回は元に戻せなくなります。</source>
        <translation>A forgotten run can no longer be undone.</translation>
    </message>
    <message>
        <source>履歴が壊れていたため、新しい履歴を始めました。壊れた履歴は次の場所に移してあります。</source>
        <translation>The history was damaged, so a new one was started. The damaged history was moved here:</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Removal</translation>
    </message>
    <message>
        <source>おやつを戻す</source>
        <translation>Put back</translation>
    </message>
    <message>
        <source>%1 (%2)。終わるまで待っています</source>
        <translation>%1 (%2); waiting until it is done</translation>
    </message>
    <message>
        <source>削除</source>
        <comment>what a removal did to a file</comment>
        <translation>Removed</translation>
    </message>
</context>
<context>
    <name>Installed</name>
    <message>
        <source>%1 番の削除</source>
        <translation>removal %1</translation>
    </message>
    <message>
        <source>%1 番のおやつ戻し</source>
        <translation>put-back %1</translation>
    </message>
    <message>
        <source>%1 番の解凍</source>
        <translation>run %1</translation>
    </message>
    <message>
        <source>Ostrilo が書いたものではありません</source>
        <translation>not written by Ostrilo</translation>
    </message>
    <message>
        <source>%1の後で変更されています</source>
        <translation>changed since %1</translation>
    </message>
    <message>
        <source>%1 (%2、%3)</source>
        <translation>%1 (%2, %3)</translation>
    </message>
    <message>
        <source>%1 番の解凍のファイルを置き換えました</source>
        <translation>replaced the file from run %1</translation>
    </message>
    <message>
        <source>Ostrilo が書いたものではないファイルを置き換えました</source>
        <translation>replaced a file Ostrilo did not write</translation>
    </message>
    <message>
        <source>導入時のまま</source>
        <translation>as installed</translation>
    </message>
    <message>
        <source>変更あり</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Ostrilo以外</source>
        <translation>not Ostrilo&apos;s</translation>
    </message>
    <message>
        <source>変更されています</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>%1 番の解凍が置き換えました</source>
        <translation>replaced by run %1</translation>
    </message>
    <message>
        <source>%1 番の削除で削除しました</source>
        <translation>removed by removal %1</translation>
    </message>
    <message>
        <source>ありません</source>
        <translation>gone</translation>
    </message>
    <message>
        <source>おやつにありません</source>
        <translation>not in おやつ</translation>
    </message>
    <message>
        <source>確認中…</source>
        <translation>checking…</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>削除しました</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>削除して、前にあったファイルを戻しました</source>
        <translation>removed; the file that stood there before is back</translation>
    </message>
    <message>
        <source>%1 番の解凍の後で変更されているため、削除しませんでした</source>
        <translation>changed since run %1: not removed</translation>
    </message>
    <message>
        <source>Ostrilo が書いたものではないため、削除しませんでした</source>
        <translation>not written by Ostrilo: not removed</translation>
    </message>
    <message>
        <source>もうありません</source>
        <translation>already gone</translation>
    </message>
    <message>
        <source>%1 番の解凍のファイルになっているため、そのままにしました</source>
        <translation>now run %1&apos;s file: left in place</translation>
    </message>
    <message>
        <source>このアーカイブのファイルではなくなっているため、そのままにしました</source>
        <translation>no longer this archive&apos;s file: left in place</translation>
    </message>
    <message>
        <source>削除できませんでした。ファイルはそのままです (%1)</source>
        <translation>could not be removed; the file is in place (%1)</translation>
    </message>
    <message>
        <source>途中で失敗しました。ファイルは履歴に保存して記録してあり、元に戻せます (%1)</source>
        <translation>failed part way; the file is kept and recorded in the history, and can be undone (%1)</translation>
    </message>
    <message>
        <source>何も削除しませんでした</source>
        <translation>Nothing was removed</translation>
    </message>
    <message>
        <source>%1 番の削除として履歴に記録しました。--undo %1 または履歴のウィンドウで元に戻せます</source>
        <translation>Recorded in the history as removal %1; --undo %1 or the history window takes it back</translation>
    </message>
    <message>
        <source>%1 番の解凍の後で変更されています</source>
        <translation>changed since run %1</translation>
    </message>
    <message>
        <source>おやつに戻しました</source>
        <translation>put back into おやつ</translation>
    </message>
    <message>
        <source>おやつに同じ名前のファイルがあるため、そのままにしました</source>
        <translation>a file of that name is in おやつ: left alone</translation>
    </message>
    <message>
        <source>戻せませんでした (%1)</source>
        <translation>could not be put back (%1)</translation>
    </message>
    <message>
        <source>PostPet のフォルダのファイルではありません</source>
        <translation>not a file of the PostPet folder</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>履歴を読み書きできません</source>
        <translation>Cannot read or write the history</translation>
    </message>
    <message>
        <source>保存しておいたファイルが壊れています</source>
        <translation>The kept file is damaged</translation>
    </message>
    <message>
        <source>履歴のフォルダに書き込めません</source>
        <translation>Cannot write to the history folder</translation>
    </message>
    <message>
        <source>履歴は新しい版のOstriloで作られたため使えません</source>
        <translation>The history was made by a newer Ostrilo and cannot be used</translation>
    </message>
    <message>
        <source>履歴が壊れていて使えません</source>
        <translation>The history is damaged and cannot be used</translation>
    </message>
    <message>
        <source>ファイルではないものがあります</source>
        <translation>Something that is not a file is there</translation>
    </message>
    <message>
        <source>書き込みの途中です</source>
        <translation>Still being written</translation>
    </message>
    <message>
        <source>履歴に %1 番の解凍はありません</source>
        <translation>The history has no run %1</translation>
    </message>
    <message>
        <source>確かめている間に変わりました</source>
        <translation>changed while it was being checked</translation>
    </message>
    <message>
        <source>別のOstriloがこのファイルに書き込んでいます</source>
        <translation>Another Ostrilo is writing this file</translation>
    </message>
    <message>
        <source>以前の版のOstriloが履歴を使っているため、履歴は読むだけにします</source>
        <translation>An earlier version of Ostrilo is using the history, so it is only read for now</translation>
    </message>
    <message>
        <source>おやつの複製を戻せません</source>
        <translation>The snack&apos;s copy cannot be put back</translation>
    </message>
</context>
<context>
    <name>PluginKind</name>
    <message>
        <source>おやつ</source>
        <translation>Snack</translation>
    </message>
    <message>
        <source>部屋</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>Treasure</translation>
    </message>
    <message>
        <source>エキストラゲスト</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>対象：%1は</source>
        <translation>Entry: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot;と思われます</source>
        <translation>Guessed kind: %1</translation>
    </message>
</context>
<context>
    <name>TPPSetForm</name>
    <message>
        <source>ホーム (%1)</source>
        <translation>Home (%1)</translation>
    </message>
</context>
<context>
    <name>ostrilo::ArchiveFilesModel</name>
    <message>
        <source>アーカイブ</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>いまの状態</source>
        <translation>State now</translation>
    </message>
</context>
<context>
    <name>ostrilo::DateField</name>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%1 (F4 または Alt+下矢印でカレンダーを開きます)</source>
        <translation>%1 (F4 or Alt+Down opens the calendar)</translation>
    </message>
</context>
<context>
    <name>ostrilo::EntryContentsPane</name>
    <message>
        <source>文字コード(&amp;E)：</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>文字コード</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>テキストでも画像でもありません</source>
        <translation>Neither a text nor a picture</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセル</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>選んだ項目の内容</source>
        <translation>Contents of the selected entry</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセルの画像は大きすぎて表示できません</source>
        <translation>The picture of %1 × %2 pixels is too large to show</translation>
    </message>
    <message>
        <source>読み込んでいます…</source>
        <translation>Reading…</translation>
    </message>
</context>
<context>
    <name>ostrilo::FaceDialog</name>
    <message>
        <source>ﾌｫﾝﾄ</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ名</source>
        <translation>Font name</translation>
    </message>
    <message>
        <source>選んだﾌｫﾝﾄの見本</source>
        <translation>A sample of the chosen font</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ名:</source>
        <translation>Font name:</translation>
    </message>
</context>
<context>
    <name>ostrilo::FoundPostPetDialog</name>
    <message>
        <source>PostPetフォルダが見つかりました</source>
        <translation>PostPet folders found</translation>
    </message>
    <message>
        <source>Wine の中に PostPet フォルダが見つかりました。使うフォルダを選んでください。あとから ＰｏｓｔＰｅｔフォルダ欄の一覧でも選べます。</source>
        <translation>PostPet folders were found inside Wine. Choose the one to use; you can also choose it later from the list of the PostPet folder field.</translation>
    </message>
    <message>
        <source>見つかったPostPetフォルダ</source>
        <translation>PostPet folders found</translation>
    </message>
    <message>
        <source>使う</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>選んだフォルダをＰｏｓｔＰｅｔフォルダにします</source>
        <translation>Makes the chosen folder the PostPet folder</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ostrilo::InfoBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ostrilo::InstalledFilesModel</name>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>種別</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>大きさ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>出どころ</source>
        <translation>Origin</translation>
    </message>
</context>
<context>
    <name>ostrilo::MainFormWine</name>
    <message>
        <source>Wine の中に PostPet フォルダは見つかりませんでした</source>
        <translation>No PostPet folder was found inside Wine</translation>
    </message>
    <message>
        <source>見つかったフォルダ：%1</source>
        <translation>Found folder: %1</translation>
    </message>
    <message>
        <source>%1
Windows では %2</source>
        <translation>%1
In Windows: %2</translation>
    </message>
</context>
<context>
    <name>ostrilo::PreviewEntriesModel</name>
    <message>
        <source>調べています…</source>
        <translation>Looking…</translation>
    </message>
    <message>
        <source>（複製：%1）</source>
        <translation> (copy: %1)</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>複製：%1</source>
        <translation>copy: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
    <message>
        <source>対象外</source>
        <translation>not a plug-in</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>解凍先</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>解凍すると</source>
        <translation>If extracted</translation>
    </message>
    <message>
        <source>今あるファイル</source>
        <translation>File there now</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>ostrilo::RunFilesModel</name>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>新規/置換/削除</source>
        <translation>New/Replaced/Removed</translation>
    </message>
</context>
<context>
    <name>ostrilo::RunListModel</name>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>書庫</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>State</translation>
    </message>
</context>
<context>
    <name>ostrilo::TAboutBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Ostrilo</translation>
    </message>
    <message>
        <source>プログラムのアイコン</source>
        <translation>Program icon</translation>
    </message>
    <message>
        <source>Version.</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>フリーソフトウェア</source>
        <translation>Free software</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 バージョン %2、%3</source>
        <translation>%1 version %2. %3</translation>
    </message>
</context>
<context>
    <name>ostrilo::TExtQueryDlg</name>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>間違いなら、ﾗｼﾞｵﾎﾞﾀﾝで変更して下さい</source>
        <translation>If wrong, change the kind below</translation>
    </message>
    <message>
        <source>次のﾌｫﾙﾀﾞに解凍されます</source>
        <translation>It will be extracted into</translation>
    </message>
    <message>
        <source>解凍</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>種別</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>おやつ</source>
        <translation>Snack</translation>
    </message>
    <message>
        <source>部屋</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>Treasure</translation>
    </message>
    <message>
        <source>ゲスト</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>解凍先：</source>
        <translation>the folder </translation>
    </message>
    <message>
        <source>%1%2。解凍先：%3</source>
        <translation>%1. %2. It will be extracted into the folder %3</translation>
    </message>
    <message>
        <source>。このファイルは解凍せずに次へ進みます</source>
        <translation>. Cancel skips this file without extracting it</translation>
    </message>
    <message>
        <source>（%2 個中 %1 番目）</source>
        <translation> (%1 of %2)</translation>
    </message>
</context>
<context>
    <name>ostrilo::THistoryDlg</name>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>解凍した回 (新しい順)</source>
        <translation>Extraction runs (newest first)</translation>
    </message>
    <message>
        <source>書き込んだファイル</source>
        <translation>Files written</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>履歴から削除</source>
        <translation>Forget run</translation>
    </message>
    <message>
        <source>この日より前を削除</source>
        <translation>Forget runs before</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>削除する履歴はありません</source>
        <translation>There are no runs to forget</translation>
    </message>
    <message numerus="yes">
        <source>ほか %n 件</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>削除の基準日</source>
        <translation>Cut-off date</translation>
    </message>
    <message numerus="yes">
        <source>%n 回分の履歴を削除しました</source>
        <translation>
            <numerusform>Forgot %n run</numerusform>
            <numerusform>Forgot %n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>一覧を読み直しました</source>
        <translation>The list has been refreshed</translation>
    </message>
    <message>
        <source>%1 番の解凍 (%2) を履歴から削除しますか？</source>
        <translation>Forget run %1 (%2)?</translation>
    </message>
    <message numerus="yes">
        <source>%1 より前の %n 回分の解凍を履歴から削除しますか？</source>
        <translation>
            <numerusform>Forget the %n run before %1?</numerusform>
            <numerusform>Forget the %n runs before %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 番の解凍は、元に戻すのを待っていた解凍が削除されたため、まだ元に戻していない状態になりました。もう一度元に戻してください。</source>
        <translation>
            <numerusform>Run %1 was waiting on a run that is now forgotten, so it is listed as not undone again. Undo it once more.</numerusform>
            <numerusform>Runs %1 were waiting on a run that is now forgotten, so they are listed as not undone again. Undo them once more.</numerusform>
        </translation>
    </message>
    <message>
        <source>導入済み(&amp;I)...</source>
        <translation>&amp;Installed...</translation>
    </message>
    <message>
        <source>履歴の使用量</source>
        <translation>Space used by the history</translation>
    </message>
</context>
<context>
    <name>ostrilo::TInstalledDlg</name>
    <message numerus="yes">
        <source>ほか %n 件</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>導入済み</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>ファイルごと(&amp;F)</source>
        <translation>By &amp;file</translation>
    </message>
    <message>
        <source>アーカイブごと(&amp;A)</source>
        <translation>By &amp;archive</translation>
    </message>
    <message>
        <source>種別(&amp;K):</source>
        <translation>&amp;Kind:</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>おやつ</source>
        <translation>Snack</translation>
    </message>
    <message>
        <source>部屋</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>Treasure</translation>
    </message>
    <message>
        <source>ゲスト</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>名前(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>種別で絞り込み</source>
        <translation>Filter by kind</translation>
    </message>
    <message>
        <source>名前で絞り込み</source>
        <translation>Filter by name</translation>
    </message>
    <message>
        <source>PostPet のフォルダのファイル</source>
        <translation>Files of the PostPet folder</translation>
    </message>
    <message>
        <source>アーカイブごとのファイル</source>
        <translation>Files by archive</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>選んだファイルの詳細</source>
        <translation>Details of the selected file</translation>
    </message>
    <message>
        <source>削除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>このアーカイブのファイルを削除(&amp;E)</source>
        <translation>R&amp;emove this archive&apos;s files</translation>
    </message>
    <message>
        <source>おやつに戻す(&amp;P)</source>
        <translation>&amp;Put back into おやつ</translation>
    </message>
    <message>
        <source>削除は履歴に残り、元に戻せます</source>
        <translation>A removal is kept in the history and can be undone</translation>
    </message>
    <message>
        <source>選んだアーカイブが書き込んだファイルを削除します。ほかの解凍が書いたファイルはそのままです</source>
        <translation>Removes the files the selected archive wrote; files another run wrote stay</translation>
    </message>
    <message>
        <source>おやつの複製先フォルダにある複製をおやつに戻します</source>
        <translation>Copies the snack&apos;s copy in the store folder back into おやつ</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message numerus="yes">
        <source>%n 個のファイル</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 番の解凍 (%2)</source>
        <translation>run %1 (%2)</translation>
    </message>
    <message>
        <source>次のファイルは解凍したときのままではありません。削除しますか？</source>
        <translation>These files are not as their run left them. Remove them?</translation>
    </message>
    <message>
        <source>削除したファイルは履歴に保存され、元に戻せます。</source>
        <translation>Removed files are kept in the history and can be put back.</translation>
    </message>
    <message>
        <source>%1 番のおやつ戻しとして履歴に記録しました。履歴のウィンドウで元に戻せます</source>
        <translation>Recorded in the history as put-back %1; the history window takes it back</translation>
    </message>
</context>
<context>
    <name>ostrilo::TMainForm</name>
    <message>
        <source>ＰｏｓｔＰｅｔフォルダ</source>
        <translation>PostPet folder</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>ダウンロードフォルダ</source>
        <translation>Download folder</translation>
    </message>
    <message>
        <source>解凍するファイルを選択</source>
        <translation>Files to extract</translation>
    </message>
    <message>
        <source>解凍</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>おやつは以下のフォルダに複製を作る</source>
        <translation>Also copy snacks into this folder:</translation>
    </message>
    <message>
        <source>ＰｏｓｔＰｅｔフォルダを参照</source>
        <translation>Browse for the PostPet folder</translation>
    </message>
    <message>
        <source>ダウンロードフォルダを参照</source>
        <translation>Browse for the download folder</translation>
    </message>
    <message>
        <source>解凍するファイル</source>
        <translation>Files to extract</translation>
    </message>
    <message>
        <source>選んだファイルは解凍ボタンかダブルクリックで解凍されます</source>
        <translation>The chosen files are extracted with the Extract button or a double-click</translation>
    </message>
    <message>
        <source>おやつの複製先フォルダ</source>
        <translation>Folder for copies of snacks</translation>
    </message>
    <message>
        <source>おやつの複製先フォルダを参照</source>
        <translation>Browse for the folder for copies of snacks</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ(&amp;F)</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About Ostrilo</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>履歴(&amp;H)</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>内容(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>導入済み(&amp;I)</source>
        <translation>&amp;Installed</translation>
    </message>
    <message>
        <source>Wine の中の PostPet フォルダを探す(&amp;W)</source>
        <translation>Find PostPet inside &amp;Wine</translation>
    </message>
    <message>
        <source>解凍するファイルが選ばれていません</source>
        <translation>No file is selected to extract</translation>
    </message>
</context>
<context>
    <name>ostrilo::TPPSetForm</name>
    <message>
        <source>フォルダの設定</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ドライブ</source>
        <translation>File system</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>現在のフォルダ</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>現在のフォルダ：%1</source>
        <translation>Current folder: %1</translation>
    </message>
    <message>
        <source>ダブルクリックか右矢印キーでそのフォルダに、左矢印キーで上のフォルダに移ります</source>
        <translation>Double-click or press the Right arrow key to enter the folder, the Left arrow key to go to the folder above</translation>
    </message>
    <message>
        <source>現在のドライブ：%1</source>
        <translation>Current drive: %1</translation>
    </message>
    <message>
        <source>選んだフォルダ：%1</source>
        <translation>Chosen folder: %1</translation>
    </message>
    <message>
        <source>上のフォルダ</source>
        <translation>Folder above</translation>
    </message>
    <message>
        <source>下のフォルダ</source>
        <translation>Folder below</translation>
    </message>
</context>
<context>
    <name>ostrilo::TPreviewDlg</name>
    <message>
        <source>内容 - %1</source>
        <translation>Contents - %1</translation>
    </message>
    <message>
        <source>書庫の中身</source>
        <translation>Entries of the archive</translation>
    </message>
    <message>
        <source>解凍(&amp;X)</source>
        <translation>E&amp;xtract</translation>
    </message>
    <message>
        <source>この書庫をいつもの手順で解凍します</source>
        <translation>Extracts this archive with the usual questions</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>書庫の中身と選んだ項目</source>
        <translation>Entries and the selected entry</translation>
    </message>
    <message>
        <source>境界</source>
        <translation>Divider</translation>
    </message>
</context>
</TS>
