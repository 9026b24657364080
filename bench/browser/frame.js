// The benchmark's arguments come from the page's address: frame.html?1080&20.
var Module = {arguments: location.search.slice(1).split("&").filter((a) => a)};
