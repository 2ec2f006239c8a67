(function () {
  var rows = document.querySelectorAll('.contact');
  var select = function (chosen) {
    for (var i = 0; i < rows.length; ++i)
      rows[i].classList.toggle('on', rows[i] === chosen);
    // The program learns the choice from the address of the window this asks for.
    window.open('contact:' + chosen.getAttribute('data-jid'));
  };
  for (var i = 0; i < rows.length; ++i)
    rows[i].addEventListener('click', function () { select(this); });
})();
