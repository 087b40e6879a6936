'use strict';
// Part-of-speech helper for make-wordlists, run with node.
//
//   node az-tags.js AZ_DIR < words > tags
//
// AZ_DIR is an installed copy of the npm package az (OpenCorpora-based
// morphology). Reads words, one per line (UTF-8); writes one line per word:
//   word TAB parse;parse;...
// A parse is  normal-form|tag|seen : seen is 1 when the OpenCorpora annotated
// corpus holds this form with this tag, a rough sign of an everyday word.
// Only parses from az's dictionary are given: unknown words are never guessed,
// so such a word gets an empty list. Parses are sorted, so the output depends
// on the input and the az version only.
var path = require('path');
var fs = require('fs');

var azDir = process.argv[2];
if (!azDir) {
    process.stderr.write('usage: node az-tags.js AZ_DIR < words\n');
    process.exit(2);
}
var Az = require(path.join(azDir, 'dist', 'az.js'));
var dicts = path.join(azDir, 'dicts');

Az.Morph.init(dicts, function (err) {
    if (err) {
        throw err;
    }
    Az.DAWG.load(path.join(dicts, 'p_t_given_w.intdawg'), 'int', function (err2, corpus) {
        if (err2) {
            throw err2;
        }
        var words = fs.readFileSync(0, 'utf8').split('\n');
        var options = { parsers: ['Dictionary'], typos: 0, stutter: 0 };
        var chunk = [];
        for (var i = 0; i < words.length; i++) {
            var w = words[i];
            if (!w) {
                continue;
            }
            var parses = Az.Morph(w, options);
            var items = [];
            for (var j = 0; j < parses.length; j++) {
                var p = parses[j];
                var seen = corpus.findAll(String(p) + ':' + String(p.tag));
                items.push(p.normalize().word + '|' + String(p.tag) + '|' +
                           (seen && seen.length ? '1' : '0'));
            }
            items.sort();
            chunk.push(w + '\t' + items.join(';') + '\n');
            if (chunk.length >= 10000) {
                fs.writeSync(1, chunk.join(''));
                chunk = [];
            }
        }
        fs.writeSync(1, chunk.join(''));
    });
});
