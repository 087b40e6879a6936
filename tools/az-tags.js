'use strict';
// Part-of-speech helper for make-wordlists, run with node.
//
//   node az-tags.js AZ_DIR < words > tags
//   node az-tags.js AZ_DIR forms < words > paradigms
//
// AZ_DIR is an installed copy of the npm package az (OpenCorpora-based
// morphology). Reads words, one per line (UTF-8); writes one line per word:
//   word TAB parse;parse;...
// A parse is  normal-form|tag|seen : seen is how often, in millionths, the
// OpenCorpora annotated corpus gives this form this tag (0 when the corpus
// has no count for it): a rough sign of an everyday word, and the share of
// a form's frequency that belongs to each of its readings.
// With "forms", each line lists instead the noun paradigms in which the word
// is a nominative:  normal-form|tag|form,form,...;...
// Only parses from az's dictionary are given: unknown words are never guessed,
// so such a word gets an empty list. Parses are sorted, so the output depends
// on the input and the az version only.
var path = require('path');
var fs = require('fs');

var azDir = process.argv[2];
var formsMode = process.argv[3] === 'forms';
if (!azDir) {
    process.stderr.write('usage: node az-tags.js AZ_DIR [forms] < words\n');
    process.exit(2);
}

// The noun paradigms in which p's word is a nominative, each once.
function paradigms(parses) {
    var items = [];
    for (var j = 0; j < parses.length; j++) {
        var p = parses[j];
        if (!p.tag.NOUN || !p.tag.nomn || !p.formCnt) {
            continue;
        }
        var forms = [];
        for (var i = 0; i < p.formCnt; i++) {
            forms.push(p.inflect(i).word);
        }
        var item = p.normalize().word + '|' + String(p.normalize().tag) + '|' + forms.join(',');
        if (items.indexOf(item) < 0) {
            items.push(item);
        }
    }
    return items;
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
            var items = formsMode ? paradigms(parses) : [];
            for (var j = 0; j < parses.length && !formsMode; j++) {
                var p = parses[j];
                var seen = corpus.findAll(String(p) + ':' + String(p.tag));
                items.push(p.normalize().word + '|' + String(p.tag) + '|' +
                           (seen && seen.length ? String(seen[0][1]) : '0'));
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
