// --- The output box. It holds the exact code, CR LF included, each snippet a
// block of its own, appended: the code before it is never laid out or copied
// again. Copying the selected part of it gives exactly that part.

// `scrollToShow(top, bottom, view)` is the shared rule for what to show.
function createCodeView(output, scrollToShow) {
    // Select All in the output box selects the code, not the page.
    output.addEventListener('keydown', (event) => {
        if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'a') {
            event.preventDefault();
            getSelection().selectAllChildren(output);
        }
    });

    // The rest of the page is left out of a copy that takes in the output box.
    document.addEventListener('copy', (event) => {
        const selection = getSelection();
        if (!selection.rangeCount || !output.isConnected) {
            return;
        }
        const range = selection.getRangeAt(0).cloneRange();
        if (!range.intersectsNode(output)) {
            return;
        }
        if (!output.contains(range.startContainer)) {
            range.setStart(output, 0);
        }
        if (!output.contains(range.endContainer)) {
            range.setEnd(output, output.childNodes.length);
        }
        const code = range.toString();
        if (code) {
            event.clipboardData.setData('text/plain', code);
            event.preventDefault();
        }
    });

    return {
        // Appends a snippet and scrolls it into view, as the shared rule says: its
        // end at the bottom, or its first line at the top when it is taller than
        // the box.
        show(snippet) {
            const block = document.createElement('div');
            block.textContent = snippet;
            output.append(block);
            const top = block.offsetTop;
            output.scrollTop = scrollToShow(top, top + block.offsetHeight, output.clientHeight);
        },
        clear() {
            output.replaceChildren();
        },
    };
}
