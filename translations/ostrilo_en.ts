<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>ExtractionRun</name>
    <message>
        <source>UNZIP32.DLLがロードできません</source>
        <translation>UNZIP32.DLL cannot be loaded</translation>
    </message>
    <message>
        <source>UNZIP32.DLLが使用中です</source>
        <translation>UNZIP32.DLL is in use</translation>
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
        <source>&apos;%1&apos; の設定に失敗しました</source>
        <translation>Storing &apos;%1&apos; failed</translation>
    </message>
    <message>
        <source>不明なｴﾗｰ</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>PluginKind</name>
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
        <source>エキストラゲスト</source>
        <translation>extra guest</translation>
    </message>
    <message>
        <source>対象：%1は</source>
        <translation>Entry: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot;と思われます</source>
        <translation>Guessed kind: &quot;%1&quot;</translation>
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
    <name>ostrilo::InfoBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ostrilo::TAboutBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Version information</translation>
    </message>
    <message>
        <source>プログラムのアイコン</source>
        <translation>Program icon</translation>
    </message>
    <message>
        <source>Version.</source>
        <translation>Version.</translation>
    </message>
    <message>
        <source>フリーソフトウェア</source>
        <translation>Free software</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>It will be put into this folder</translation>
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
        <source>このファイルは解凍せずに次へ進みます</source>
        <translation>Skips this file without extracting it</translation>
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
        <translation>Destination: </translation>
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
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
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
        <translation>Drive</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>ダブルクリックでそのフォルダに移ります</source>
        <translation>A double-click opens the folder</translation>
    </message>
    <message>
        <source>現在のフォルダ</source>
        <translation>The current folder</translation>
    </message>
</context>
</TS>
