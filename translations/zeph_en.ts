<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>zeph::CDesignerWindow</name>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>すべてのファイル</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>複製(&amp;D)</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>削除(&amp;L)</source>
        <translation>De&amp;lete</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>グリッドにスナップ(&amp;G)</source>
        <translation>Snap to &amp;Grid</translation>
    </message>
    <message>
        <source>テスト(&amp;T)</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>テストプレイ(&amp;P)</source>
        <translation>&amp;Play Test Run</translation>
    </message>
    <message>
        <source>停止 / 選択解除</source>
        <translation>Stop / Clear Selection</translation>
    </message>
    <message>
        <source>パレット</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>プロパティ</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>&lt;開いたとき&gt;</source>
        <translation>&lt;as opened&gt;</translation>
    </message>
    <message>
        <source>このレベルは書き込めないフォルダーにあるため、読み取り専用で開きました。保存するには「名前を付けて保存」で別の場所を選んでください。</source>
        <translation>This level is in a folder that cannot be written, so it was opened read-only. To save it, choose another place with Save As.</translation>
    </message>
    <message>
        <source>(読み取り専用)</source>
        <translation>(read-only)</translation>
    </message>
    <message>
        <source>Zeph レベルエディタ</source>
        <translation>Zeph Level Editor</translation>
    </message>
    <message>
        <source>電荷 %1/%2  磁界 %3/%4</source>
        <translation>Charges %1/%2  Fields %3/%4</translation>
    </message>
    <message>
        <source>電荷は %1 個までです。これ以上は置けません。</source>
        <translation>A level holds at most %1 charges. No more can be placed.</translation>
    </message>
    <message>
        <source>磁界は %1 個までです。これ以上は置けません。</source>
        <translation>A level holds at most %1 magnetic fields. No more can be placed.</translation>
    </message>
    <message>
        <source>値が 0 の物は置けません。</source>
        <translation>An object with a value of 0 cannot be placed.</translation>
    </message>
    <message>
        <source>このレベルは読み取り専用です。別の場所に名前を付けて保存してください。</source>
        <translation>This level is read-only. Save it elsewhere with Save As.</translation>
    </message>
    <message>
        <source>このフォルダーには保存できません。</source>
        <translation>This folder cannot be written to.</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>等倍(&amp;Z)</source>
        <translation>Actual Si&amp;ze</translation>
    </message>
    <message>
        <source>コース(&amp;C)</source>
        <translation>&amp;Course</translation>
    </message>
    <message>
        <source>パーを保存(&amp;P)</source>
        <translation>Save &amp;Pars</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>コース</source>
        <translation>Course</translation>
    </message>
</context>
<context>
    <name>zeph::CPlayerWindow</name>
    <message>
        <source>ヒントを探しています…</source>
        <translation>Searching for a hint…</translation>
    </message>
    <message>
        <source>ヒントは見つかりませんでした</source>
        <translation>No hint found</translation>
    </message>
    <message>
        <source>一時停止(&amp;U)	P</source>
        <translation>Pa&amp;use	P</translation>
    </message>
    <message>
        <source>1コマ進める(&amp;T)	.</source>
        <translation>S&amp;tep One Tick	.</translation>
    </message>
    <message>
        <source>速度(&amp;S)</source>
        <translation>&amp;Speed</translation>
    </message>
    <message>
        <source>×1	1</source>
        <translation>×1	1</translation>
    </message>
    <message>
        <source>×1/2	2</source>
        <translation>×1/2	2</translation>
    </message>
    <message>
        <source>×1/2</source>
        <translation>×1/2</translation>
    </message>
    <message>
        <source>×1/4	4</source>
        <translation>×1/4	4</translation>
    </message>
    <message>
        <source>×1/4</source>
        <translation>×1/4</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>再生中（パー）</source>
        <translation>Replaying (par)</translation>
    </message>
    <message>
        <source>再生中（ベスト）</source>
        <translation>Replaying (best)</translation>
    </message>
    <message>
        <source>再生中（キーファイル）</source>
        <translation>Replaying (key file)</translation>
    </message>
    <message>
        <source>別のレベルのキーファイルは使いません</source>
        <translation>Key files of another level are not used</translation>
    </message>
    <message>
        <source>コースを開く</source>
        <translation>Open Course</translation>
    </message>
    <message>
        <source>このフォルダーはコースになりません: %1</source>
        <translation>This folder is no course: %1</translation>
    </message>
    <message>
        <source>開けるレベルがありません</source>
        <translation>no level can be opened</translation>
    </message>
</context>
<context>
    <name>zeph::CZephApp</name>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>zeph::ClearDialog</name>
    <message>
        <source>Clear!</source>
        <translation>Clear!</translation>
    </message>
    <message>
        <source>タイム %1</source>
        <translation>Time %1</translation>
    </message>
    <message>
        <source>パー %1</source>
        <translation>Par %1</translation>
    </message>
    <message>
        <source>再生した走りです（記録されません）</source>
        <translation>A replayed run (not recorded)</translation>
    </message>
    <message>
        <source>これまでのベスト %1</source>
        <translation>Previous best %1</translation>
    </message>
    <message>
        <source>初めてのクリア</source>
        <translation>First clear</translation>
    </message>
    <message>
        <source>新記録!</source>
        <translation>New record!</translation>
    </message>
    <message>
        <source>同時に赤い電荷にも触れました（クリアです）</source>
        <translation>A red charge was touched at the same time (still a clear)</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ヒントを見た走りです（メダルは銅まで）</source>
        <translation>A run after a hint (bronze at most)</translation>
    </message>
    <message>
        <source>コマ送りかスローを使った走りです（メダルは銅まで）</source>
        <translation>A run stepped or slowed down (bronze at most)</translation>
    </message>
    <message>
        <source>今回: %1</source>
        <translation>This run: %1</translation>
    </message>
    <message>
        <source>ベスト: %1</source>
        <translation>Best: %1</translation>
    </message>
    <message>
        <source>テストプレイです（記録されません）</source>
        <translation>A test run (not recorded)</translation>
    </message>
</context>
<context>
    <name>zeph::CourseCompleteDialog</name>
    <message>
        <source>ベストの合計 %1</source>
        <translation>Sum of bests %1</translation>
    </message>
    <message>
        <source>コース完走</source>
        <translation>Course complete</translation>
    </message>
    <message>
        <source>コースを完走しました!</source>
        <translation>You have finished the course!</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>クリアしたレベル %1 / %2</source>
        <translation>Levels cleared %1 / %2</translation>
    </message>
</context>
<context>
    <name>zeph::CoursePanel</name>
    <message>
        <source>新規レベル</source>
        <translation>New Level</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>タイトルとノート（保存で書き込み）</source>
        <translation>Title and note (written on save)</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>英語</source>
        <translation>English</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>ノート</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>保存するとそのフォルダーのレベルが並びます。</source>
        <translation>Save the level to list the levels of its folder here.</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>The file is missing</translation>
    </message>
    <message>
        <source>できませんでした: %1</source>
        <translation>That did not work: %1</translation>
    </message>
    <message>
        <source>「%1」はレベルの名前に使えません。/ を含まず、. で始まらず、.keys .about .json で終わらない名前にしてください。</source>
        <translation>“%1” cannot be the name of a level. Use a name without /, not starting with . and not ending in .keys, .about or .json.</translation>
    </message>
    <message>
        <source>レベルの名前:</source>
        <translation>Name of the level:</translation>
    </message>
    <message>
        <source>「%1」はこのフォルダーにすでにあります。</source>
        <translation>“%1” is already in this folder.</translation>
    </message>
    <message>
        <source>開いているレベルは削除できません。別のレベルを開いてから削除してください。</source>
        <translation>The open level cannot be deleted. Open another level first, then delete this one.</translation>
    </message>
    <message>
        <source>「%1」を削除しますか？
削除するファイル: %2</source>
        <translation>Delete “%1”?
Files deleted: %2</translation>
    </message>
</context>
<context>
    <name>zeph::CourseStrip</name>
    <message>
        <source>パー %1</source>
        <translation>Par %1</translation>
    </message>
    <message>
        <source>ベスト %1</source>
        <translation>Best %1</translation>
    </message>
    <message>
        <source>電荷 0 中性</source>
        <translation>Charge 0 neutral</translation>
    </message>
    <message>
        <source>電荷 %1</source>
        <translation>Charge %1</translation>
    </message>
    <message>
        <source>空気抵抗 %1</source>
        <translation>Drag %1</translation>
    </message>
</context>
<context>
    <name>zeph::DesignClipboard</name>
    <message>
        <source>貼り付けられません: %1</source>
        <translation>Cannot paste: %1</translation>
    </message>
    <message>
        <source>電荷は %1 個までです。貼り付ける電荷が入りきりません。</source>
        <translation>A level holds at most %1 charges. The pasted charges do not fit.</translation>
    </message>
    <message>
        <source>磁界は %1 個までです。貼り付ける磁界が入りきりません。</source>
        <translation>A level holds at most %1 fields. The pasted fields do not fit.</translation>
    </message>
    <message>
        <source>貼り付けました。注意: %1</source>
        <translation>Pasted. Note: %1</translation>
    </message>
    <message>
        <source>貼り付ける電荷も磁界もありません。</source>
        <translation>There is no charge or field to paste.</translation>
    </message>
</context>
<context>
    <name>zeph::DesignDocument</name>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>電荷の追加</source>
        <translation>Add Charge</translation>
    </message>
    <message>
        <source>磁界の追加</source>
        <translation>Add Magnetic Field</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>値の変更</source>
        <translation>Change Value</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>zeph::DesignerViews</name>
    <message>
        <source>電界の矢印(&amp;A)</source>
        <translation>Field &amp;Arrows</translation>
    </message>
    <message>
        <source>電位マップ(&amp;P)</source>
        <translation>&amp;Potential Map</translation>
    </message>
    <message>
        <source>磁界の向き(&amp;M)</source>
        <translation>&amp;Magnetic Turns</translation>
    </message>
    <message>
        <source>スタートからのゆくえ(&amp;C)</source>
        <translation>&amp;Coast from the Start</translation>
    </message>
</context>
<context>
    <name>zeph::DialogNumber</name>
    <message>
        <source>数字を入力してください。</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>%1 から %2 までの数字を入力してください。</source>
        <translation>Please enter a number from %1 to %2.</translation>
    </message>
</context>
<context>
    <name>zeph::DialogParts</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>zeph::Dialogs</name>
    <message>
        <source>Zeph&#x3000;Version 1.60</source>
        <translation>Zeph Version 1.60</translation>
    </message>
    <message>
        <source>Windows95 Application  Free Software</source>
        <translation>Windows95 Application  Free Software</translation>
    </message>
    <message>
        <source>Copyright (C) Zeph developers</source>
        <translation>Copyright (C) Zeph developers</translation>
    </message>
    <message>
        <source>Zeph developers</source>
        <translation>Zeph developers</translation>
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
        <source>点電荷の大きさ</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>電荷</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>初速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source> ,</source>
        <translation> ,</translation>
    </message>
    <message>
        <source>加速能力</source>
        <translation>Thrust</translation>
    </message>
    <message>
        <source>空気抵抗(速度100あたり)</source>
        <translation>Drag (per speed 100)</translation>
    </message>
    <message>
        <source>半径</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>磁界の強さ</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(Zeph)</source>
        <translation>About Zeph</translation>
    </message>
    <message>
        <source>点電荷</source>
        <translation>Point Charge</translation>
    </message>
    <message>
        <source>スタート地点</source>
        <translation>Start Point</translation>
    </message>
    <message>
        <source>ゴール地点</source>
        <translation>Goal</translation>
    </message>
    <message>
        <source>磁界領域</source>
        <translation>Magnetic Region</translation>
    </message>
</context>
<context>
    <name>zeph::FieldViews</name>
    <message>
        <source>この粒子にかかる力</source>
        <translation>Force on this particle</translation>
    </message>
    <message>
        <source>単位正電荷にかかる力（中性の粒子）</source>
        <translation>Force on a unit positive charge (neutral particle)</translation>
    </message>
    <message>
        <source>電位（単位正電荷あたり）：青は正、白は０、赤は負</source>
        <translation>Potential (per unit positive charge): blue +, white 0, red −</translation>
    </message>
    <message>
        <source>等電位線の間隔 %1</source>
        <translation>Equipotential lines %1 apart</translation>
    </message>
</context>
<context>
    <name>zeph::GameOverDialog</name>
    <message>
        <source>赤い電荷に触れました</source>
        <translation>A red charge was touched</translation>
    </message>
    <message>
        <source>フィールドの外に出ました</source>
        <translation>The particle left the field</translation>
    </message>
    <message>
        <source>Game Over</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zeph::GameRun</name>
    <message>
        <source>Clear! おめでとう  ﾀｲﾑ : %1秒</source>
        <translation>Clear! Congratulations  Time : %1 s</translation>
    </message>
    <message>
        <source>Game Over</source>
        <translation>Game Over</translation>
    </message>
</context>
<context>
    <name>zeph::HowToPanel</name>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>ストップ</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>矢印キー</source>
        <translation>Arrow keys</translation>
    </message>
    <message>
        <source>噴射</source>
        <translation>Thrust</translation>
    </message>
    <message>
        <source>パー以内</source>
        <translation>Within par</translation>
    </message>
    <message>
        <source>パーの1.25倍以内</source>
        <translation>Within 1.25 times par</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Cleared</translation>
    </message>
    <message>
        <source>遊び方</source>
        <translation>How to Play</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>色の意味</source>
        <translation>What the colours mean</translation>
    </message>
    <message>
        <source>青い電荷は正の粒子を押し、赤い電荷は引き寄せます。赤い電荷に触れるとゲームオーバー。磁場の円は動く粒子を色によって左右どちらかに曲げます。</source>
        <translation>Blue charges push the positive particle, red charges pull it. Touching a red charge is game over. A magnetic circle bends a moving particle to the left or to the right, depending on its colour.</translation>
    </message>
    <message>
        <source>ゴール</source>
        <translation>Goal</translation>
    </message>
    <message>
        <source>緑の円</source>
        <translation>Green circle</translation>
    </message>
    <message>
        <source>フィールドの外に出てもゲームオーバー。</source>
        <translation>Leaving the field is game over too.</translation>
    </message>
    <message>
        <source>メダル</source>
        <translation>Medals</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>ゆくえ: キーを押さないと粒子がどこへ行くかを点で示します</source>
        <translation>Coast: dots show where the particle goes if no key is pressed</translation>
    </message>
    <message>
        <source>コース &gt; ヒント</source>
        <translation>Course &gt; Hint</translation>
    </message>
    <message>
        <source>クリアできる走りを点線とキーの印で示します</source>
        <translation>Shows a run that clears as a dashed line with marks for its keys</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>電界の矢印: 止まった粒子にかかる力</source>
        <translation>Field arrows: the force on the particle at rest</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>電位マップ: 青は正の電位、赤は負の電位</source>
        <translation>Potential map: blue for positive potential, red for negative</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>磁界の向き: 磁場が粒子を曲げる向き</source>
        <translation>Magnetic turns: which way the regions bend the particle</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>粒子にかかる力: いま粒子にかかる電気と磁気の力</source>
        <translation>Force on the particle: the electric and magnetic force on it now</translation>
    </message>
    <message>
        <source>パーの1.05倍以内</source>
        <translation>Within 1.05 times par</translation>
    </message>
    <message>
        <source>助け</source>
        <translation>Aids</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Views</translation>
    </message>
    <message>
        <source>緑の磁場は正の粒子を右回りに、青の磁場は左回りに曲げます（負の粒子は逆、中性の粒子は曲がりません）。</source>
        <translation>Green regions turn a positive particle clockwise, blue ones counterclockwise (a negative particle the other way; a neutral one goes straight).</translation>
    </message>
    <message>
        <source>ヒントを見た走りと、コマ送りやスローを使った走りは銅メダルまでです。</source>
        <translation>A run after a hint, or one stepped or slowed down, earns bronze at most.</translation>
    </message>
</context>
<context>
    <name>zeph::LevelListDialog</name>
    <message>
        <source>レベル一覧</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zeph::LevelTable</name>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>パー</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>ベスト</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>メダル</source>
        <translation>Medal</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Cleared</translation>
    </message>
</context>
<context>
    <name>zeph::LiveCheckStatus</name>
    <message>
        <source>見つかった走りの道筋を表示(&amp;W)</source>
        <translation>Sho&amp;w the Found Run&apos;s Path</translation>
    </message>
    <message>
        <source>確認の結果をコピー(&amp;C)</source>
        <translation>&amp;Copy the Check&apos;s Answer</translation>
    </message>
    <message>
        <source>確認中…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>キーを押さなくてもクリアします</source>
        <translation>Clears without a key pressed</translation>
    </message>
    <message>
        <source>クリアは見つかっていません（%1 秒探しました）</source>
        <translation>No clear found (searched %1 s)</translation>
    </message>
    <message>
        <source>クリアできます  %1（最初に見つかった走り）</source>
        <translation>Can be cleared  %1 (the first run found)</translation>
    </message>
    <message>
        <source>キー %1回</source>
        <translation>keys %1</translation>
    </message>
    <message>
        <source>余裕 ±%1</source>
        <translation>leeway ±%1</translation>
    </message>
    <message>
        <source>余裕なし</source>
        <translation>no leeway</translation>
    </message>
</context>
<context>
    <name>zeph::MedalDisc</name>
    <message>
        <source>金</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>銀</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>銅</source>
        <translation>Bronze</translation>
    </message>
    <message>
        <source>パー</source>
        <translation>Par</translation>
    </message>
</context>
<context>
    <name>zeph::Menus</name>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>最新のﾌｧｲﾙ</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>元に戻す(Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>点電荷(Ctrl+E)</source>
        <translation>Point Charge (Ctrl+E)</translation>
    </message>
    <message>
        <source>磁界領域(Ctrl+M)</source>
        <translation>Magnetic Region (Ctrl+M)</translation>
    </message>
    <message>
        <source>スタート地点(Ctrl+S)</source>
        <translation>Start Point (Ctrl+S)</translation>
    </message>
    <message>
        <source>ゴール地点(Ctrl+G)</source>
        <translation>Goal (Ctrl+G)</translation>
    </message>
    <message>
        <source>編集禁止</source>
        <translation>Lock Editing</translation>
    </message>
    <message>
        <source>ゲームの開始(F5)</source>
        <translation>Start Game (F5)</translation>
    </message>
    <message>
        <source>ゲームの中断(ESC)</source>
        <translation>Stop Game (ESC)</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰ(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>編集(&amp;E)(default)</source>
        <translation>&amp;Edit (default)</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>形式を選択して貼り付け(&amp;S)...</source>
        <translation>Paste &amp;Special...</translation>
    </message>
    <message>
        <source>ｵﾌﾞｼﾞｪｸﾄの作成と貼り付け(&amp;N)...</source>
        <translation>Insert &amp;New Object...</translation>
    </message>
    <message>
        <source>ﾘﾝｸの設定(&amp;K)...</source>
        <translation>Lin&amp;ks...</translation>
    </message>
    <message>
        <source>&lt;&lt;OLE VERBS はここに表示されます&gt;&gt;</source>
        <translation>&lt;&lt;OLE VERBS GO HERE&gt;&gt;</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(Zeph) (&amp;A)...</source>
        <translation>&amp;About Zeph...</translation>
    </message>
    <message>
        <source>コース(&amp;C)</source>
        <translation>&amp;Course</translation>
    </message>
    <message>
        <source>レベル一覧(&amp;L)...</source>
        <translation>&amp;Levels...</translation>
    </message>
    <message>
        <source>次のレベル(&amp;N)</source>
        <translation>&amp;Next Level</translation>
    </message>
    <message>
        <source>前のレベル(&amp;P)</source>
        <translation>&amp;Previous Level</translation>
    </message>
    <message>
        <source>パーの走りを見る(&amp;W)</source>
        <translation>&amp;Watch the Par Run</translation>
    </message>
    <message>
        <source>ベストを見る(&amp;B)</source>
        <translation>Watch Your &amp;Best</translation>
    </message>
    <message>
        <source>ゴーストを表示(&amp;G)</source>
        <translation>Show &amp;Ghosts</translation>
    </message>
    <message>
        <source>遊び方(&amp;P)</source>
        <translation>How to &amp;Play</translation>
    </message>
    <message>
        <source>English / 日本語</source>
        <translation>English / 日本語</translation>
    </message>
    <message>
        <source>ヒント(&amp;H)</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>電界の矢印(&amp;A)	F2</source>
        <translation>Field &amp;Arrows	F2</translation>
    </message>
    <message>
        <source>電位マップ(&amp;P)	F3</source>
        <translation>&amp;Potential Map	F3</translation>
    </message>
    <message>
        <source>磁界の向き(&amp;M)	F4</source>
        <translation>&amp;Magnetic Turns	F4</translation>
    </message>
    <message>
        <source>ゆくえを表示(&amp;C)	F7</source>
        <translation>Show the &amp;Coast	F7</translation>
    </message>
    <message>
        <source>粒子にかかる力(&amp;F)	F6</source>
        <translation>&amp;Force on Particle	F6</translation>
    </message>
    <message>
        <source>コースを開く(&amp;O)...</source>
        <translation>&amp;Open Course...</translation>
    </message>
    <message>
        <source>レベルの説明(&amp;A)</source>
        <translation>&amp;About the Level</translation>
    </message>
</context>
<context>
    <name>zeph::NotePanel</name>
    <message>
        <source>レベルの説明</source>
        <translation>About the Level</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zeph::PalettePanel</name>
    <message>
        <source>選択</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>＋ 電荷</source>
        <translation>+ Charge</translation>
    </message>
    <message>
        <source>− 電荷</source>
        <translation>− Charge</translation>
    </message>
    <message>
        <source>磁界</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>クリックで選択、ドラッグで移動</source>
        <translation>Click to select, drag to move</translation>
    </message>
    <message>
        <source>クリックした所に正の電荷を置きます（ドラッグでも置けます）</source>
        <translation>Places a positive charge where you click (or drag it onto the field)</translation>
    </message>
    <message>
        <source>クリックした所に負の電荷を置きます（ドラッグでも置けます）</source>
        <translation>Places a negative charge where you click (or drag it onto the field)</translation>
    </message>
    <message>
        <source>クリックした所に磁界を置きます（ドラッグでも置けます）</source>
        <translation>Places a magnetic field where you click (or drag it onto the field)</translation>
    </message>
</context>
<context>
    <name>zeph::ParSaver</name>
    <message>
        <source>余裕のある走りを評価しています…</source>
        <translation>Grading the forgiving run…</translation>
    </message>
    <message>
        <source>走りの余裕を測っています…</source>
        <translation>Measuring how forgiving the runs are…</translation>
    </message>
    <message>
        <source>余裕のある走りを探しています…</source>
        <translation>Searching for a forgiving run…</translation>
    </message>
    <message>
        <source>パーの走りを探しています…</source>
        <translation>Searching for the par run…</translation>
    </message>
    <message>
        <source>パーを保存しています。終わるまでお待ちください。</source>
        <translation>The pars are being saved. Please wait until that is done.</translation>
    </message>
    <message>
        <source>パーは保存されたレベルのファイルに付きます。先にレベルを保存してください。</source>
        <translation>Pars belong to the level&apos;s file as saved. Save the level first.</translation>
    </message>
    <message>
        <source>このレベルは読み取り専用のフォルダーにあるため、パーを保存できません。</source>
        <translation>This level is in a read-only folder, so its pars cannot be saved.</translation>
    </message>
    <message>
        <source>パーを保存</source>
        <translation>Save Pars</translation>
    </message>
    <message>
        <source>取り消し</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>パーの保存が終わりました（パー %1）。</source>
        <translation>The pars are saved (par %1).</translation>
    </message>
    <message>
        <source>パーを保存できませんでした。クリアが見つからないか、ファイルを書けません。</source>
        <translation>The pars could not be saved: no clear was found, or a file cannot be written.</translation>
    </message>
</context>
<context>
    <name>zeph::Prompts</name>
    <message>
        <source>新規にﾌｧｲﾙを作成
新規ﾌｧｲﾙ</source>
        <translation>Create a new file
New File</translation>
    </message>
    <message>
        <source>既存のﾌｧｲﾙを開く
開く</source>
        <translation>Open an existing file
Open</translation>
    </message>
    <message>
        <source>作業中のﾌｧｲﾙを保存
保存</source>
        <translation>Save the active file
Save</translation>
    </message>
    <message>
        <source>作業中のﾌｧｲﾙに名前を付けて保存
名前をつけて保存</source>
        <translation>Save the active file with a new name
Save As</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示
終了</source>
        <translation>Quit the application; prompts to save the file
Exit</translation>
    </message>
    <message>
        <source>直前に行った動作を元に戻す
元に戻す</source>
        <translation>Undo the last action
Undo</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示
ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示</source>
        <translation>Show or hide the status bar
Toggle Status Bar</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示
ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Display program information, version number and copyright
About</translation>
    </message>
    <message>
        <source>指定のﾌｧｲﾙを開く</source>
        <translation>Open this file</translation>
    </message>
</context>
<context>
    <name>zeph::PropertiesPanel</name>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>電荷</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>磁界の強さ</source>
        <translation>Field strength</translation>
    </message>
    <message>
        <source>半径</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>ゴールの半径</source>
        <translation>Goal radius</translation>
    </message>
    <message>
        <source>初速 vx</source>
        <translation>Launch vx</translation>
    </message>
    <message>
        <source>初速 vy</source>
        <translation>Launch vy</translation>
    </message>
    <message>
        <source>粒子の電荷</source>
        <translation>Particle charge</translation>
    </message>
    <message>
        <source>抵抗 %</source>
        <translation>Drag %</translation>
    </message>
    <message>
        <source>推力</source>
        <translation>Thrust</translation>
    </message>
    <message>
        <source>（いろいろ）</source>
        <translation>(various)</translation>
    </message>
    <message>
        <source>何も選択されていません。</source>
        <translation>Nothing is selected.</translation>
    </message>
</context>
<context>
    <name>zeph::SceneFile</name>
    <message>
        <source>予期しないﾌｧｲﾙ形式です。</source>
        <translation>Unexpected file format.</translation>
    </message>
    <message>
        <source>ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。</source>
        <translation>Failed to open the document.</translation>
    </message>
    <message>
        <source>ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。</source>
        <translation>Failed to save the document.</translation>
    </message>
</context>
<context>
    <name>zeph::Strings</name>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>すべてのﾌｧｲﾙ (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>ﾚﾃﾞｨ</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>ｶﾅ</source>
        <translation>KANA</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>複数ファイルはサポートしていません</source>
        <translation>Multiple files are not supported</translation>
    </message>
    <message>
        <source>%1 への変更を保存しますか?</source>
        <translation>Save changes to %1?</translation>
    </message>
</context>
</TS>
