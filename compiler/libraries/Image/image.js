/* Images: loaded from a file or address, caught from included bytes or a data
   address, or created empty; each is a canvas the drawing commands paint on.
   Also the drawing commands on images and canvas gadgets. Gadgets showing an
   image follow it when it finishes loading or is drawn on. */
(function (gui) {
  function freeImage(number) { gui.unregister('image', number); }

  function newImage(number, width, height) {
    var image = {width: width, height: height, url: '', viewers: [], canvas: document.createElement('canvas')};
    image.canvas.width = width; image.canvas.height = height;
    gui.register('image', number, image, freeImage);
    return {image: image, result: gui.created(number, image)};
  }

  /* Shows an image in an <img> element now and after each change of it. */
  gui.showImage = function (node, image) {
    if (!image) { node.removeAttribute('src'); return; }
    if (image.viewers.indexOf(node) < 0) image.viewers.push(node);
    refresh(image, node);
  };

  function refresh(image, only) {
    var source = image.url;
    if (!source && image.width && image.height) {
      try { source = image.canvas.toDataURL(); } catch (e) { source = ''; }
    }
    (only ? [only] : image.viewers).forEach(function (node) {
      if (source) node.src = source; else node.removeAttribute('src');
    });
  }
  gui.refreshImage = refresh;

  /* A loaded image keeps its address for the gadgets that show it (the page may not
     read a file's pixels back); drawing on it turns it into canvas content. The
     size is 0 until the picture has arrived, and stays 0 when it cannot be read. */
  function load(number, source) {
    var made = newImage(number, 0, 0), image = made.image, picture = new Image();
    image.url = source;
    picture.onload = function () {
      image.width = image.canvas.width = picture.naturalWidth;
      image.height = image.canvas.height = picture.naturalHeight;
      image.canvas.getContext('2d').drawImage(picture, 0, 0);
      refresh(image);
    };
    picture.src = source;
    return made.result;
  }

  function bytesToUrl(bytes) {
    var data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    var type = data[0] === 0xFF ? 'image/jpeg' : data[0] === 0x47 ? 'image/gif' : 'image/png';
    var text = '';
    for (var i = 0; i < data.length; i++) text += String.fromCharCode(data[i]);
    return 'data:' + type + ';base64,' + btoa(text);
  }

  gui.imageOf = function (image) { return gui.need('image', 'Image', image); };
  gui.loadImage = load;
  gui.catchImage = function (number, data) { return load(number, typeof data === 'string' ? data : bytesToUrl(data)); };
  gui.createImage = function (number, width, height, background) {
    var made = newImage(number, width, height), context = made.image.canvas.getContext('2d');
    context.fillStyle = gui.cssColor(background === undefined ? 0 : background) || 'rgb(0,0,0)';
    context.fillRect(0, 0, width, height);
    return made.result;
  };

  /* ---- Drawing ---- */
  var drawing = null;         /* {context, image, gadget, front, back, font} while drawing */

  gui.startDrawing = function (output) {
    if (!output || !output.canvas) return 0;
    drawing = {context: output.canvas.getContext('2d'), image: output.image, front: 0xFFFFFF, back: 0, font: '12px sans-serif'};
    drawing.context.font = drawing.font;
    return 1;
  };
  gui.stopDrawing = function () {
    if (drawing && drawing.image) { drawing.image.url = ''; refresh(drawing.image); }
    drawing = null;
  };
  gui.drawing = function () {
    if (!drawing) throw new Error('Drawing commands need StartDrawing() first.');
    return drawing;
  };
  gui.drawColor = function (color) { return gui.cssColor(color === undefined ? gui.drawing().front : color); };
})(mallow.gui);

function mallow_LoadImage(image, fileName) { return mallow.gui.loadImage(image, String(fileName)); }
function mallow_CatchImage(image, data) { return mallow.gui.catchImage(image, data); }
function mallow_CreateImage(image, width, height, depth, background) { return mallow.gui.createImage(image, width, height, background); }
function mallow_CopyImage(source, image) {
  var from = mallow.gui.imageOf(source), result = mallow.gui.createImage(image, from.width, from.height);
  var copy = mallow.gui.resolve('image', result);
  copy.canvas.getContext('2d').drawImage(from.canvas, 0, 0);
  copy.url = from.url;
  return result;
}
function mallow_FreeImage(image) { mallow.gui.unregister('image', image); }
function mallow_IsImage(image) { return mallow.gui.find('image', image) ? 1 : 0; }
function mallow_ImageID(image) { return mallow.gui.handleOf('image', image); }
function mallow_ImageWidth(image) { return mallow.gui.imageOf(image).width; }
function mallow_ImageHeight(image) { return mallow.gui.imageOf(image).height; }
function mallow_ResizeImage(image, width, height) {
  var record = mallow.gui.imageOf(image), old = document.createElement('canvas');
  old.width = record.width; old.height = record.height;
  old.getContext('2d').drawImage(record.canvas, 0, 0);
  record.canvas.width = record.width = width;
  record.canvas.height = record.height = height;
  record.canvas.getContext('2d').drawImage(old, 0, 0, width, height);
  record.url = '';
  mallow.gui.refreshImage(record);
}
function mallow_ImageOutput(image) {
  var record = mallow.gui.resolve('image', image);
  return record ? {canvas: record.canvas, image: record} : 0;
}
function mallow_CanvasOutput(gadget) {
  var g = mallow.gui.gadgetOf(gadget);
  return g.canvas ? {canvas: g.canvas} : 0;
}
/* Colours are 0xAABBGGRR: red in the low byte; components outside 0..255 keep their low byte. */
function mallow_RGB(red, green, blue) { return (red & 255) | ((green & 255) << 8) | ((blue & 255) << 16); }
function mallow_RGBA(red, green, blue, alpha) { return mallow_RGB(red, green, blue) + (alpha & 255) * 0x1000000; }
function mallow_Red(color) { return Number(color) & 255; }
function mallow_Green(color) { return (Number(color) >> 8) & 255; }
function mallow_Blue(color) { return (Number(color) >> 16) & 255; }
function mallow_Alpha(color) { return Math.floor(Number(color) / 0x1000000) & 255; }
function mallow_StartDrawing(output) { return mallow.gui.startDrawing(output); }
function mallow_StopDrawing() { mallow.gui.stopDrawing(); }
function mallow_FrontColor(color) { mallow.gui.drawing().front = color; }
function mallow_BackColor(color) { mallow.gui.drawing().back = color; }
function mallow_Box(x, y, width, height, color) {
  var c = mallow.gui.drawing().context;
  c.fillStyle = mallow.gui.drawColor(color);
  c.fillRect(x, y, width, height);
}
function mallow_Plot(x, y, color) { mallow_Box(x, y, 1, 1, color); }
function mallow_Point(x, y) {
  var d = mallow.gui.drawing().context.getImageData(x, y, 1, 1).data;
  return d[0] | (d[1] << 8) | (d[2] << 16);
}
function mallow_LineXY(x1, y1, x2, y2, color) {
  var c = mallow.gui.drawing().context;
  c.strokeStyle = mallow.gui.drawColor(color);
  c.lineWidth = 1;
  c.beginPath(); c.moveTo(x1 + 0.5, y1 + 0.5); c.lineTo(x2 + 0.5, y2 + 0.5); c.stroke();
}
function mallow_Line(x, y, width, height, color) { mallow_LineXY(x, y, x + width - (width > 0 ? 1 : 0), y + height - (height > 0 ? 1 : 0), color); }
function mallow_Ellipse(x, y, radiusX, radiusY, color) {
  var c = mallow.gui.drawing().context;
  c.fillStyle = mallow.gui.drawColor(color);
  c.beginPath(); c.ellipse(x, y, radiusX, radiusY, 0, 0, 2 * Math.PI); c.fill();
}
function mallow_Circle(x, y, radius, color) { mallow_Ellipse(x, y, radius, radius, color); }
function mallow_DrawingFont(fontID) {
  var d = mallow.gui.drawing(), font = mallow.gui.resolve('font', fontID);
  d.font = font ? mallow.gui.fontCss(font) : '12px sans-serif';
  d.context.font = d.font;
}
function mallow_DrawText(x, y, text, front, back) {
  var d = mallow.gui.drawing(), c = d.context, metrics = c.measureText(String(text));
  var height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) || 14;
  if (back !== undefined && back >= 0) {
    c.fillStyle = mallow.gui.cssColor(back);
    c.fillRect(x, y, Math.ceil(metrics.width), height);
  }
  c.fillStyle = mallow.gui.drawColor(front);
  c.textBaseline = 'top';
  c.fillText(String(text), x, y);
  return x + Math.ceil(metrics.width);
}
function mallow_TextWidth(text) { return Math.ceil(mallow.gui.drawing().context.measureText(String(text)).width); }
function mallow_TextHeight(text) {
  var m = mallow.gui.drawing().context.measureText(String(text));
  return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) || 14;
}
function mallow_DrawImage(imageID, x, y, width, height) {
  var image = mallow.gui.resolve('image', imageID), c = mallow.gui.drawing().context;
  if (!image) return;
  if (width === undefined) c.drawImage(image.canvas, x, y);
  else c.drawImage(image.canvas, x, y, width, height);
}
/* Decoders are built into the page: the calls only keep form code compiling. */
function mallow_UsePNGImageDecoder() {}
function mallow_UseJPEGImageDecoder() {}
function mallow_UseTGAImageDecoder() {}
function mallow_UseTIFFImageDecoder() {}
